/*
 * Draws pictures and labels into a device context at their own bounds, in the coordinates of that
 * context. A change of visibility or caption does not draw at once: it is stored, then the form is
 * asked to invalidate the control, and Paint later reads the stored state. Setting the value
 * already held asks for nothing, and a control without a form just keeps its state.
 */
#include "platform/Control.h"

#include <algorithm>

#include "platform/Form.h"
#include "platform/Gdi.h"

namespace gw {

// Bounds holds edges, not a size: left 10 and width 100 give right 110.
Control::Control(std::string name, int left, int top, int width, int height, bool visible)
    : Name(std::move(name)), Bounds{left, top, left + width, top + height}, visible_(visible) {}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    // Stored before the form is told, so that whatever it looks up in response sees the new state.
    visible_ = visible;
    Invalidate();
    // What lies under the pointer may have changed.
    if (form_ != nullptr) form_->ControlVisibilityChanged();
}

void Control::Paint(HDC) const {}

void Control::Invalidate() const {
    if (form_ != nullptr) form_->InvalidateControl(*this);
}

Picture::Picture(std::string name, int left, int top, int width, int height, bool visible, const char* resource)
    : Control(std::move(name), left, top, width, height, visible) {
    // When no bitmap is loaded the picture still exists, and Paint leaves its area untouched.
    bitmap_ = LoadBitmapResource(resource);
    if (bitmap_) {
        BITMAP info{};
        GetObjectA(bitmap_.get(), sizeof info, &info);
        size_ = {info.bmWidth, info.bmHeight};
    }
}

void Picture::Paint(HDC dc) const {
    if (!bitmap_) return;
    UniqueDc source(CreateCompatibleDC(dc));
    // Declared after `source`, so this selection ends first, while the memory context still
    // exists.
    SelectScope selected(source.get(), bitmap_.get());
    // Natural size, never stretched; what reaches past the control is not drawn.
    int width = std::min<int>(size_.cx, Bounds.right - Bounds.left);
    int height = std::min<int>(size_.cy, Bounds.bottom - Bounds.top);
    // A bitmap 200 wide in a control 150 wide shows its left 150 columns; one 100 wide leaves the
    // other 50 undrawn.
    BitBlt(dc, Bounds.left, Bounds.top, width, height, source.get(), 0, 0, SRCCOPY);
}

Label::Label(std::string name, int left, int top, int width, int height, bool visible, HFONT font,
             COLORREF color, bool ellipsis)
    : Control(std::move(name), left, top, width, height, visible), font_(font), color_(color), ellipsis_(ellipsis) {}

void Label::SetCaption(const std::string& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    Invalidate();
}

void Label::Paint(HDC dc) const {
    if (caption_.empty()) return;
    SelectScope selected(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color_);
    // DrawTextA takes a rectangle it may modify, and Bounds is const here, so it gets a copy.
    RECT box = Bounds;
    // Mod titles are shown as written: no accelerator marks.
    UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | (ellipsis_ ? DT_END_ELLIPSIS : 0);
    DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box, format);
}

}  // namespace gw
