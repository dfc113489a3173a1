#pragma once

#include <string>

#include "window/Control.h"

namespace gw {

// A skin button: a picture that draws its mouse-over twin instead while it is lit,
// which it is while the pointer is over it; a press and release on it raise OnClick,
// its action. Controls that lie on it and belong to it (a list row's labels) light
// it with SetLit. Lighting changes what it draws, never what lies on top, so the
// pointer stays on the same control. Both pictures are drawn as a Picture draws its
// one, at the form's scale.
class PictureButton : public Control {
public:
    PictureButton(std::string name, int left, int top, int width, int height, bool visible, const char* normal,
                  const char* hover);

    [[nodiscard]] bool Lit() const noexcept { return lit_; }
    void SetLit(bool lit);
    // A dimmed button shows its picture faded to grey, at every scale, and is not lit
    // by the pointer: its action would do nothing. It still raises OnClick.
    [[nodiscard]] bool Dimmed() const noexcept { return dimmed_; }
    void SetDimmed(bool dimmed);

    void MouseEntered() override;
    void MouseLeft() override;
    void Paint(HDC dc) const override;

private:
    ControlBitmap normal_;
    ControlBitmap hover_;
    bool lit_ = false;
    bool dimmed_ = false;
};

}  // namespace gw
