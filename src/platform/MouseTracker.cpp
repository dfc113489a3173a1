#include "platform/MouseTracker.h"

namespace gw {

Control* MouseTracker::TopmostAt(POINT point) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Contains(point)) return *it;
    }
    return nullptr;
}

void MouseTracker::Recheck() {
    // Bounded, so that two handlers that keep undoing each other cannot hang the window.
    for (int round = 0; round < 32 && inside_; ++round) {
        Control* top = TopmostAt(point_);
        if (top == hovered_) return;
        // The new state is stored before any handler runs, as handlers may call back.
        Control* old = hovered_;
        hovered_ = top;
        if (old != nullptr && old->OnMouseLeave) old->OnMouseLeave();
        if (top != nullptr && top->OnMouseEnter) top->OnMouseEnter();
    }
}

void MouseTracker::MouseMove(POINT point) {
    inside_ = true;
    point_ = point;
    Recheck();
}

bool MouseTracker::MouseLeave() {
    inside_ = false;
    Control* old = hovered_;
    hovered_ = nullptr;
    if (old == nullptr) return true;
    if (old->OnMouseLeave) old->OnMouseLeave();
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
    // A click is a left press and release on the same control.
    if (button == MouseButton::Left && pressed != nullptr && pressed == TopmostAt(point) && pressed->OnClick) {
        pressed->OnClick();
    }
    Recheck();
}

}  // namespace gw
