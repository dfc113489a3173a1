#include "window/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "window/Png.h"

namespace gw {

UniqueFont MakeFont(const char* face, int characterHeight, bool bold, bool underline) {
    // A negative height asks for the character height, without the internal leading.
    return UniqueFont(CreateFontA(-characterHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                  underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

int WindowDpi(HWND window) noexcept {
    // Windows 10 knows the DPI of each window's monitor; older systems have one DPI.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (UINT dpi = getDpiForWindow(window); dpi != 0) return static_cast<int>(dpi);
    }
    const int dpi = GetDeviceCaps(WindowDc(nullptr).Dc(), LOGPIXELSY);
    return dpi > 0 ? dpi : Scaling::LayoutDpi;
}

Pixels LoadPictureResource(const char* name) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, "PNG");
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return DecodePng({static_cast<const std::byte*>(data), SizeofResource(module, found)});
}

UniqueBitmap LoadBitmapResource(const char* name) {
    const Pixels pixels = LoadPictureResource(name);
    return pixels.Width > 0 ? BitmapOf(pixels) : UniqueBitmap();
}

std::string BitmapSetName(const char* name, int set) {
    return set == 100 ? std::string(name) : std::string(name) + "_" + std::to_string(set);
}

namespace {

// A 32-bit top-down DIB header of the given size.
BITMAPINFO DibInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

}  // namespace

Pixels PixelsOf(HBITMAP bitmap) {
    BITMAP header{};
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

UniqueBitmap BitmapOf(const Pixels& pixels, BitmapUse use) {
    BITMAPINFO info = DibInfo(pixels.Width, pixels.Height);
    if (use == BitmapUse::SystemControl) info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) return bitmap;
    if (use == BitmapUse::FormDrawing) {
        // Top-down rows of 0x00RRGGBB, which is blue, green, red and a zero byte.
        std::memcpy(bits, pixels.Data.data(), pixels.Data.size() * sizeof(std::uint32_t));
        return bitmap;
    }
    // Rows of blue, green, red, each padded to a multiple of four bytes.
    const std::size_t stride = (static_cast<std::size_t>(pixels.Width) * 3 + 3) / 4 * 4;
    auto* row = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < pixels.Height; ++y, row += stride) {
        std::uint8_t* out = row;
        for (int x = 0; x < pixels.Width; ++x) {
            const std::uint32_t pixel = pixels.At(x, y);
            *out++ = static_cast<std::uint8_t>(pixel);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
        }
    }
    return bitmap;
}

UniqueBitmap LoadScaledBitmap(const char* name, const PictureSkin& skin, Scaling scale, POINT layoutOrigin,
                              BitmapUse use) {
    int set = PickBitmapSet(skin.Sets, scale.Dpi());
    Pixels pixels = LoadPictureResource(BitmapSetName(name, set).c_str());
    if (pixels.Width == 0 && set != 100) {
        set = 100;
        pixels = LoadPictureResource(name);
    }
    if (pixels.Width == 0) return {};
    if (set * Scaling::LayoutDpi == scale.Dpi() * 100) return BitmapOf(pixels, use);
    return BitmapOf(ScalePicture(pixels, set, scale, layoutOrigin, PixelOf(skin.Key)), use);
}

std::shared_ptr<const UniqueBitmap> PictureCache::Get(const char* name, const PictureSkin& skin, Scaling scale,
                                                      POINT layoutOrigin) {
    // At a scale a set is drawn for, the picture is the same wherever it lies (a set
    // scaled by a whole factor too); scaled otherwise, its pixels follow its place.
    const bool anywhere = std::any_of(skin.Sets.begin(), skin.Sets.end(),
                                      [&](int set) { return set * Scaling::LayoutDpi == scale.Dpi() * 100; });
    std::string key = std::string(name) + "@" + std::to_string(scale.Dpi());
    if (!anywhere) key += "@" + std::to_string(layoutOrigin.x) + "," + std::to_string(layoutOrigin.y);
    std::erase_if(bitmaps_, [](const auto& entry) { return entry.second.expired(); });
    if (auto shared = bitmaps_[key].lock()) return shared;
    auto loaded = std::make_shared<const UniqueBitmap>(
        LoadScaledBitmap(name, skin, scale, layoutOrigin, BitmapUse::FormDrawing));
    bitmaps_[key] = loaded;
    return loaded;
}

std::optional<LRESULT> ShowLinks(UINT message, WPARAM wParam, LPARAM lParam, const std::function<bool(HWND)>& isLink) {
    if (message == WM_CTLCOLORSTATIC && isLink(reinterpret_cast<HWND>(lParam))) {
        auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    if (message == WM_SETCURSOR && isLink(reinterpret_cast<HWND>(wParam)) && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        return TRUE;
    }
    return std::nullopt;
}

}  // namespace gw
