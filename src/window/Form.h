#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Control.h"
#include "platform/MouseTracker.h"
#include "platform/Window.h"

namespace gw {

// A borderless skinned window: its pictures and labels are windowless controls it
// paints bottom to top into a back buffer, and pixels of the colour key (fuchsia)
// let what lies behind the window show through. The controls are placed in layout
// units (pixels at 96 dpi); the form draws them at the DPI of its monitor, and turns
// the pointer's device pixels into layout units before its controls see them.
class Form : public Window {
public:
    ~Form() override;

    static constexpr COLORREF TransparentColor = RGB(255, 0, 255);
    static constexpr BYTE AlphaBlendValue = 120;

    // Draws the whole window at AlphaBlendValue of 255 while on; off at start.
    void SetAlphaBlend(bool on);
    [[nodiscard]] bool AlphaBlend() const noexcept { return alphaBlend_; }

    // The pointer left the window while it was over no control.
    std::function<void()> OnMouseLeave;

    // Adds a control on top of those added before.
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto control = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = control.get();
        raw->form_ = this;
        owned_.push_back(std::move(control));
        controls_.push_back(raw);
        return raw;
    }
    [[nodiscard]] const std::vector<Control*>& Controls() const noexcept { return controls_; }
    [[nodiscard]] MouseTracker& Mouse() noexcept { return mouse_; }

    // The window's DPI against the layout's; 96 dpi until the window exists.
    [[nodiscard]] Scaling Scale() const noexcept { return scale_; }

    void InvalidateControl(const Control& control);
    void ControlVisibilityChanged();

protected:
    // Creates the window: a centred WS_POPUP of the given client size in layout
    // units, scaled to the DPI of its monitor, layered with the colour key.
    void CreateForm(const char* className, const char* title, int clientWidth, int clientHeight);

    // The window moved to a monitor of another DPI and has its new size: what the
    // controls cannot scale by themselves (fonts, child windows) is made anew here.
    virtual void OnScaleChanged() {}

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void ApplyLayeredAttributes();
    void Pointer(UINT message, WPARAM wParam, LPARAM lParam);
    void DpiChanged(int dpi, const RECT& suggested);

    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> controls_;
    MouseTracker mouse_{controls_};
    Scaling scale_;
    SIZE layoutSize_{};
    bool alphaBlend_ = false;
    bool trackingLeave_ = false;
    bool recheckPosted_ = false;
};

}  // namespace gw
