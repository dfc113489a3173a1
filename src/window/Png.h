#pragma once

#include <cstddef>
#include <span>

#include "window/PictureScaling.h"

namespace gw {

// The pixels of an 8-bit PNG without alpha, exactly as stored: no gamma or colour
// correction, so a colour key survives. Empty (no width) when the data is not such a PNG.
[[nodiscard]] Pixels DecodePng(std::span<const std::byte> data);

}  // namespace gw
