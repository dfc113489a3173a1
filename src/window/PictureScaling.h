#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "window/Dpi.h"

namespace gw {

// A picture as plain pixels, 0x00RRGGBB, rows top to bottom.
struct Pixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Data;

    [[nodiscard]] std::uint32_t At(int x, int y) const { return Data[static_cast<std::size_t>(y) * Width + x]; }
};

// A colour as a pixel value.
[[nodiscard]] constexpr std::uint32_t PixelOf(COLORREF colour) noexcept {
    return static_cast<std::uint32_t>(GetRValue(colour)) << 16 | static_cast<std::uint32_t>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

// Resamples a picture drawn at `percent` percent (its layout size is its size * 100 /
// percent) for a window at `scale`, whose top-left corner lies at `layoutOrigin`: the
// result covers exactly the device pixels that the scaling gives the picture's
// layout rectangle there. A device pixel takes the average of the source pixels it
// covers, weighted by area; pixels of the key colour (`key`) take no part, so no key colour
// bleeds into what is drawn. It is of the key colour itself exactly when the source
// pixel under its centre is, which puts a see-through area's edges where the scaling
// puts the layout's edges. Every other pixel is an opaque colour, never the key.
[[nodiscard]] Pixels ScalePicture(const Pixels& source, int percent, Scaling scale, POINT layoutOrigin,
                                  std::uint32_t key);

}  // namespace gw
