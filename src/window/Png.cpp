#include "window/Png.h"

#include <climits>
#include <cstdint>
#include <memory>

// Debian's stb_image, the PNG decoder alone: no files, no other formats, no floats.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#include <stb_image.h>

namespace gw {

Pixels DecodePng(std::span<const std::byte> data) {
    if (data.empty() || data.size() > INT_MAX) return {};
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Only 8-bit RGB is taken: any other kind would be converted, and a converted
    // picture could miss its colour key.
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0 || channels != 3 ||
        stbi_is_16_bit_from_memory(bytes, length) != 0)
        return {};
    const std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
        stbi_load_from_memory(bytes, length, &width, &height, &channels, 3), stbi_image_free);
    if (!rgb || width <= 0 || height <= 0) return {};
    Pixels pixels{width, height, {}};
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    pixels.Data.resize(count);
    const stbi_uc* source = rgb.get();
    for (std::size_t i = 0; i < count; ++i, source += 3) {
        pixels.Data[i] = static_cast<std::uint32_t>(source[0]) << 16 | static_cast<std::uint32_t>(source[1]) << 8 |
                         source[2];
    }
    return pixels;
}

}  // namespace gw
