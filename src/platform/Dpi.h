#pragma once

#include <windows.h>

#include "SkinLayout.h"

namespace gw {

// Windows lay out their controls in pixels at 96 dots per inch ("layout units") and
// draw them at the DPI of the monitor they are on. A Scaling turns the one into the
// other. It scales the edges of a rectangle, not its size: two controls that touch
// in the layout touch on the screen, whatever the rounding.
class Scaling {
public:
    static constexpr int LayoutDpi = 96;

    constexpr Scaling() = default;
    explicit constexpr Scaling(int dpi) : dpi_(dpi > 0 ? dpi : LayoutDpi) {}

    [[nodiscard]] constexpr int Dpi() const noexcept { return dpi_; }
    [[nodiscard]] constexpr bool IsLayout() const noexcept { return dpi_ == LayoutDpi; }

    // A layout coordinate in device pixels, rounded to the nearest (halves up).
    [[nodiscard]] constexpr int Edge(int layout) const noexcept {
        return FloorDiv(static_cast<long long>(layout) * dpi_ + LayoutDpi / 2, LayoutDpi);
    }
    [[nodiscard]] constexpr RECT Rect(const RECT& layout) const noexcept {
        return {Edge(layout.left), Edge(layout.top), Edge(layout.right), Edge(layout.bottom)};
    }
    // A length that belongs to no place, such as a font's height.
    [[nodiscard]] int Length(int layout) const noexcept { return MulDiv(layout, dpi_, LayoutDpi); }

    // The layout pixel that a device pixel belongs to: the one whose scaled edges
    // hold it, so a point hits exactly the controls that are drawn under it.
    [[nodiscard]] constexpr int ToLayout(int device) const noexcept {
        return FloorDiv(static_cast<long long>(device) * LayoutDpi + LayoutDpi / 2 - 1, dpi_);
    }
    [[nodiscard]] constexpr POINT ToLayout(POINT device) const noexcept {
        return {ToLayout(device.x), ToLayout(device.y)};
    }

private:
    static constexpr int FloorDiv(long long a, long long b) noexcept {
        long long q = a / b;
        return static_cast<int>(q * b > a ? q - 1 : q);
    }

    int dpi_ = LayoutDpi;
};

// The skin's bitmaps are drawn for a few scales, in percent (layout::BitmapSets):
// NAME for 100 and NAME_200 for 200. The set to draw from at a DPI: the one made for
// it, else the nearest larger one (scaled down), else the largest (scaled up).
inline constexpr const auto& BitmapSets = layout::BitmapSets;
[[nodiscard]] int PickBitmapSet(int dpi) noexcept;

// The DPI of the monitor a window is on, as the system reports it to this process;
// the system's DPI where the system knows no DPI per window.
[[nodiscard]] int WindowDpi(HWND window) noexcept;

}  // namespace gw
