#include "window/Control.h"

#include <algorithm>

namespace gw {

Control::Control(std::string name, int left, int top, int width, int height, bool visible)
    : Name(std::move(name)), Bounds{left, top, left + width, top + height}, visible_(visible) {}

void ControlHost::Attach(Control& control) noexcept { control.host_ = this; }

void Control::SetVisible(bool visible) {
    // An unchanged state stops here, so repeated calls cause no repaint and no new look at the
    // pointer.
    if (visible_ == visible) return;
    visible_ = visible;
    Invalidate();
    // What lies under the pointer may have changed.
    if (host_ != nullptr) host_->ControlVisibilityChanged();
}

Scaling Control::Scale() const noexcept { return host_ != nullptr ? host_->HostScale() : Scaling(); }

void Control::Paint(HDC) const {}

void Control::Invalidate() const {
    if (host_ != nullptr) host_->InvalidateControl(*this);
}

void Control::MouseEntered() {
    if (OnMouseEnter) OnMouseEnter();
}

void Control::MouseLeft() {
    if (OnMouseLeave) OnMouseLeave();
}

void ControlBitmap::Load(const Control& control) const {
    const Scaling scale = control.Scale();
    if (loadedDpi_ == scale.Dpi()) return;
    // Noted even if the load comes back empty, so a missing resource is not looked up again at
    // every paint.
    loadedDpi_ = scale.Dpi();
    const ControlHost* host = control.Host();
    bitmap_ = host != nullptr ? host->HostBitmap(resource_.c_str(), {control.Bounds.left, control.Bounds.top})
                              : std::make_shared<const UniqueBitmap>(LoadBitmapResource(resource_.c_str()));
    size_ = {};
    if (*bitmap_) {
        BITMAP info{};
        GetObjectA(bitmap_->get(), sizeof info, &info);
        size_ = {info.bmWidth, info.bmHeight};
    }
}

bool ControlBitmap::Present(const Control& control) const {
    Load(control);
    return static_cast<bool>(*bitmap_);
}

void ControlBitmap::Paint(HDC dc, const Control& control) const {
    Load(control);
    if (!*bitmap_) return;
    UniqueDc source(CreateCompatibleDC(dc));
    // Declared after the DC, so it is undone first: the bitmap is out before the DC is deleted.
    SelectScope selected(source.get(), bitmap_->get());
    // Natural size, never stretched further; what reaches past the control is not drawn.
    const RECT device = control.DeviceBounds();
    // A bitmap 40 pixels wide copies 30 columns on a control 30 wide, and 40 on one 50 wide.
    int width = std::min<int>(size_.cx, device.right - device.left);
    int height = std::min<int>(size_.cy, device.bottom - device.top);
    BitBlt(dc, device.left, device.top, width, height, source.get(), 0, 0, SRCCOPY);
}

Picture::Picture(std::string name, int left, int top, int width, int height, bool visible, const char* resource)
    : Control(std::move(name), left, top, width, height, visible), bitmap_(resource) {}

Label::Label(std::string name, int left, int top, int width, int height, bool visible, HFONT font, COLORREF color,
             bool ellipsis)
    : Control(std::move(name), left, top, width, height, visible), font_(font), color_(color), ellipsis_(ellipsis) {}

void Label::SetCaption(const std::string& caption) {
    if (caption_ == caption) return;
    caption_ = caption;
    Invalidate();
}

void Label::SetFont(HFONT font) {
    font_ = font;
    Invalidate();
}

bool Label::Fits(const std::string& text) const {
    WindowDc screen(nullptr);
    SelectScope selected(screen.Dc(), font_);
    SIZE extent{};
    GetTextExtentPoint32A(screen.Dc(), text.c_str(), static_cast<int>(text.size()), &extent);
    const RECT box = DeviceBounds();
    return extent.cx <= box.right - box.left;
}

void Label::Paint(HDC dc) const {
    if (caption_.empty()) return;
    SelectScope selected(dc, font_);
    // The font is put back on return, but mode and colour stay in the DC, so each label sets both.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color_);
    RECT box = DeviceBounds();
    // Mod titles are shown as written: no accelerator marks.
    UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | (ellipsis_ ? DT_END_ELLIPSIS : 0);
    DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box, format);
}

}  // namespace gw
