/*
 * Draws one of two pictures depending on a lit flag, which the mouse notifications and outside
 * callers both change through SetLit.
 */
#include "window/PictureButton.h"

#include <utility>

namespace gw {

PictureButton::PictureButton(std::string name, int left, int top, int width, int height, bool visible,
                             const char* normal, const char* hover)
    : Control(std::move(name), left, top, width, height, visible), normal_(normal), hover_(hover) {}

void PictureButton::SetLit(bool lit) {
    // Without a change there is nothing to redraw, so repeated calls cause no repaint.
    if (lit_ == lit) return;
    lit_ = lit;
    Invalidate();
}

void PictureButton::MouseEntered() {
    SetLit(true);
    Control::MouseEntered();
}

void PictureButton::MouseLeft() {
    SetLit(false);
    Control::MouseLeft();
}

void PictureButton::Paint(HDC dc) const { (lit_ ? hover_ : normal_).Paint(dc, *this); }

}  // namespace gw
