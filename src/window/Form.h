#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "window/Control.h"
#include "window/MouseTracker.h"
#include "window/Window.h"

namespace gw {

// What a skinned form looks like, as the ui chooses it: where its pictures come from
// and their colour key, whose pixels let what lies behind the window show through,
// and how opaque the whole window is while AlphaBlend is on (of 255).
struct FormSkin {
    PictureSkin Pictures;
    BYTE BlendAlpha = 255;
};

// A borderless skinned window: its pictures and labels are windowless controls it
// paints bottom to top into a back buffer, and pixels of the skin's colour key let
// what lies behind the window show through. The controls are placed in layout units
// (pixels at 96 dpi); the form draws them at the DPI of its monitor, and turns the
// pointer's device pixels into layout units before its controls see them.
class Form : public Window, public ControlHost {
public:
    ~Form() override;

    // Draws the whole window at the skin's BlendAlpha while on; off at start.
    void SetAlphaBlend(bool on);
    [[nodiscard]] bool AlphaBlend() const noexcept { return alphaBlend_; }

    // The pointer left the window while it was over no control.
    std::function<void()> OnMouseLeave;

    // Adds a control on top of those added before.
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = control.get();
        Attach(*raw);
        owned_.push_back(std::move(control));
        controls_.push_back(raw);
        return raw;
    }
    [[nodiscard]] const std::vector<Control*>& Controls() const noexcept { return controls_; }
    [[nodiscard]] MouseTracker& Mouse() noexcept { return mouse_; }

    [[nodiscard]] Scaling HostScale() const noexcept override { return Scale(); }
    [[nodiscard]] const PictureSkin& HostPictures() const noexcept override { return skin_.Pictures; }
    [[nodiscard]] std::shared_ptr<const UniqueBitmap> HostBitmap(const char* resource,
                                                                 POINT layoutOrigin) const override {
        return pictures_.Get(resource, skin_.Pictures, Scale(), layoutOrigin);
    }
    void InvalidateControl(const Control& control) override;
    void ControlVisibilityChanged() override;

protected:
    // Creates the window: a centred WS_POPUP of the given client size in layout
    // units, scaled to the DPI of its monitor, layered with the skin's colour key.
    void CreateForm(const char* className, const char* title, int clientWidth, int clientHeight, const FormSkin& skin);

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void ApplyLayeredAttributes();
    void Pointer(UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> controls_;
    MouseTracker mouse_{controls_};
    FormSkin skin_;
    // Rows of the list show the same few pictures: each is loaded once.
    mutable PictureCache pictures_;
    bool alphaBlend_ = false;
    bool trackingLeave_ = false;
    bool recheckPosted_ = false;
};

}  // namespace gw
