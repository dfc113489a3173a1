/*
 * Creates the fonts and bitmaps that windows draw with, each returned in an owner that is empty on
 * failure. A scaled bitmap starts as the resource set picked for the DPI. If that set does not
 * match the DPI exactly, its pixels are copied out, scaled and put into a new DIB section.
 */
#include "platform/Gdi.h"

#include <algorithm>
#include <cstdint>

namespace gw {

UniqueFont MakeTahoma(int characterHeight, bool bold, bool underline) {
    // A negative height asks for the character height, without the internal leading.
    return UniqueFont(CreateFontA(-characterHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma"));
}

UniqueBitmap LoadBitmapResource(const char* name) {
    return UniqueBitmap(
        static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

std::string BitmapSetName(const char* name, int set) {
    return set == BitmapSets[0] ? std::string(name) : std::string(name) + "_" + std::to_string(set);
}

namespace {

// A 32-bit top-down DIB header of the given size.
BITMAPINFO DibInfo(int width, int height) {
    BITMAPINFO info{};
    // At 32 bits a row needs no padding, so width times height values fill the picture exactly.
    // The negative height puts the top row first.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

}  // namespace

Pixels PixelsOf(HBITMAP bitmap) {
    BITMAP header{};
    // A handle that is no bitmap gives an empty picture of size 0 by 0.
    if (GetObjectA(bitmap, sizeof header, &header) == 0) return {};
    Pixels pixels{header.bmWidth, header.bmHeight, {}};
    pixels.Data.resize(static_cast<std::size_t>(pixels.Width) * pixels.Height);
    BITMAPINFO info = DibInfo(pixels.Width, pixels.Height);
    GetDIBits(WindowDc(nullptr).Dc(), bitmap, 0, static_cast<UINT>(pixels.Height), pixels.Data.data(), &info,
              DIB_RGB_COLORS);
    // 32-bit DIB rows hold blue, green, red and an unused byte: 0x00RRGGBB as a number.
    for (std::uint32_t& pixel : pixels.Data) pixel &= 0xFFFFFF;
    return pixels;
}

UniqueBitmap BitmapOf(const Pixels& pixels) {
    BITMAPINFO info = DibInfo(pixels.Width, pixels.Height);
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The bits belong to the bitmap and go when it is deleted. Data must hold no more than Width
    // times Height values, as the copy is bounded by Data and not by the section.
    if (bitmap && bits != nullptr) std::copy(pixels.Data.begin(), pixels.Data.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

UniqueBitmap LoadScaledBitmap(const char* name, Scaling scale, POINT layoutOrigin) {
    int set = PickBitmapSet(scale.Dpi());
    UniqueBitmap bitmap = LoadBitmapResource(BitmapSetName(name, set).c_str());
    if (!bitmap && set != 100) {
        // The set is changed along with the bitmap because it is the source scale for the test and
        // the scaling below.
        set = 100;
        bitmap = LoadBitmapResource(name);
    }
    // Multiplying across compares percent with DPI without rounding. Set 200 at 192 DPI gives
    // 19200 on both sides and is returned as loaded; at 144 DPI it is 19200 against 14400, so it
    // is scaled.
    if (!bitmap || set * Scaling::LayoutDpi == scale.Dpi() * 100) return bitmap;
    return BitmapOf(ScalePicture(PixelsOf(bitmap.get()), set, scale, layoutOrigin));
}

}  // namespace gw
