#include "platform/Dpi.h"

#include <iterator>

#include "platform/Gdi.h"

namespace gw {

int PickBitmapSet(int dpi) noexcept {
    for (int set : BitmapSets) {
        if (set * Scaling::LayoutDpi >= dpi * 100) return set;
    }
    return BitmapSets[std::size(BitmapSets) - 1];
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

}  // namespace gw
