#pragma once

#include <windows.h>

#include <vector>

#include "window/Control.h"

namespace gw {

// Which windowless control has the mouse. Only the topmost visible control under the
// pointer receives it; a control without handlers still covers what lies below.
// Each call hit-tests once and tells the controls what happened (MouseEntered,
// MouseLeft, the handlers). Controls draw their own hover state, which covers
// nothing new; a handler that shows or hides a control has the form call Recheck
// (posted, after the handler). Holds no window, so tests drive it directly.
class MouseTracker {
public:
    // controls: in stacking order, bottom first; the vector must outlive the tracker.
    explicit MouseTracker(const std::vector<Control*>& controls) : controls_(controls) {}

    [[nodiscard]] Control* TopmostAt(POINT point) const;
    [[nodiscard]] Control* Hovered() const noexcept { return hovered_; }

    // The pointer is at point inside the window.
    void MouseMove(POINT point);
    // The pointer left the window. Returns true when it was over no control: then the
    // form's own leave event is due.
    bool MouseLeave();
    void MouseDown(MouseButton button, POINT point);
    void MouseUp(MouseButton button, POINT point);
    // The wheel turned by delta (WHEEL_DELTA a notch) with the pointer at point.
    // Parts of a notch from high-resolution wheels add up until they make one.
    void MouseWheel(POINT point, int delta);
    // A control was shown or hidden: hit-tests again at the last point.
    void Recheck();

private:
    const std::vector<Control*>& controls_;
    Control* hovered_ = nullptr;
    Control* pressed_ = nullptr;
    POINT point_{};
    bool inside_ = false;
    int wheelRest_ = 0;  // the part of a notch turned so far, signed
};

}  // namespace gw
