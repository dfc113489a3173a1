#include "window/MouseTracker.h"

#include <utility>

namespace gw {

Control* MouseTracker::TopmostAt(POINT point) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Contains(point)) return *it;
    }
    return nullptr;
}

void MouseTracker::Recheck() {
    if (!inside_) return;
    Control* top = TopmostAt(point_);
    if (top == hovered_) return;
    // The new state is stored before any handler runs, as handlers may call back.
    Control* old = std::exchange(hovered_, top);
    if (old != nullptr) old->MouseLeft();
    if (top != nullptr) top->MouseEntered();
}

void MouseTracker::MouseMove(POINT point) {
    inside_ = true;
    point_ = point;
    Recheck();
}

bool MouseTracker::MouseLeave() {
    inside_ = false;
    Control* old = std::exchange(hovered_, nullptr);
    if (old == nullptr) return true;
    old->MouseLeft();
    return false;
}

void MouseTracker::MouseDown(MouseButton button, POINT point) {
    MouseMove(point);
    pressed_ = hovered_;
    if (pressed_ != nullptr && pressed_->OnMouseDown) pressed_->OnMouseDown(button, point.x, point.y);
    Recheck();
}

void MouseTracker::MouseUp(MouseButton button, POINT point) {
    Control* pressed = pressed_;
    pressed_ = nullptr;
    if (inside_) MouseMove(point);
    // A click is a press and release on the same control.
    if (pressed != nullptr && pressed == TopmostAt(point)) {
        if (button == MouseButton::Left && pressed->OnClick) pressed->OnClick();
        if (button == MouseButton::Right && pressed->OnRightClick) pressed->OnRightClick();
    }
    Recheck();
}

void MouseTracker::MouseWheel(POINT point, int delta) {
    // A turn the other way starts a new notch.
    if (wheelRest_ != 0 && (wheelRest_ > 0) != (delta > 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    // The wheel may also come while the pointer is outside the window (it goes to
    // the window with the focus); then no control is under it.
    Control* control = TopmostAt(point);
    if (control != nullptr && control->OnMouseWheel) control->OnMouseWheel(notches);
    Recheck();
}

}  // namespace gw
