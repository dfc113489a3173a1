#include "window/PictureButton.h"

#include <cstdint>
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

void PictureButton::SetDimmed(bool dimmed) {
    if (dimmed_ == dimmed) return;
    dimmed_ = dimmed;
    Invalidate();
}

namespace {

// Fades what was drawn in `box` as a disabled control looks: each pixel grey, at half
// its brightness (and a little over black), so the picture and its lettering still
// show, without their colour and with less contrast.
void Dim(HDC dc, const RECT& box) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap copy(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy || bits == nullptr) return;
    UniqueDc memory(CreateCompatibleDC(dc));
    SelectScope selected(memory.get(), copy.get());
    BitBlt(memory.get(), 0, 0, width, height, dc, box.left, box.top, SRCCOPY);
    GdiFlush();
    auto* pixel = static_cast<std::uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
        const std::uint32_t p = pixel[i];
        const std::uint32_t grey = ((p >> 16 & 0xFF) * 30 + (p >> 8 & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
        const std::uint32_t faded = grey / 2 + 16;
        pixel[i] = faded << 16 | faded << 8 | faded;
    }
    BitBlt(dc, box.left, box.top, width, height, memory.get(), 0, 0, SRCCOPY);
}

}  // namespace

void PictureButton::Paint(HDC dc) const {
    (lit_ && !dimmed_ ? hover_ : normal_).Paint(dc, *this);
    if (dimmed_) Dim(dc, DeviceBounds());
}

}  // namespace gw
