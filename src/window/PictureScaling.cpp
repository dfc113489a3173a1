#include "window/PictureScaling.h"

#include <algorithm>

namespace gw {

namespace {

long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// What one device pixel covers of the source along one axis: source pixels from
// `first` on with their overlaps, and the source pixel under its centre.
struct Tap {
    int first = 0;
    std::vector<long long> weights;
    int centre = 0;
};

// The source pixel s spans [s * unit, (s + 1) * unit); device pixel i spans
// [a(i), a(i + 1)) with a(i) = percent * (96 * (E0 + i) - origin * dpi), where E0 is
// the device edge of the picture's layout origin and unit = 100 * dpi.
std::vector<Tap> AxisTaps(int sourceSize, int percent, Scaling scale, int origin) {
    const long long dpi = scale.Dpi();
    const long long unit = 100 * dpi;
    const int layoutSize = sourceSize * 100 / percent;
    const int first = scale.Edge(origin);
    const int size = scale.Edge(origin + layoutSize) - first;
    auto at = [&](int i) { return percent * (Scaling::LayoutDpi * static_cast<long long>(first + i) - origin * dpi); };
    const long long end = sourceSize * unit;

    std::vector<Tap> taps(static_cast<std::size_t>(std::max(size, 0)));
    for (int i = 0; i < size; ++i) {
        Tap& tap = taps[static_cast<std::size_t>(i)];
        const long long from = std::clamp(at(i), 0LL, end);
        const long long to = std::clamp(at(i + 1), 0LL, end);
        // Ties go to the pixel on the left, as the scaling's rounding of edges does.
        tap.centre = static_cast<int>(
            std::clamp<long long>(FloorDiv(at(i) + at(i + 1) - 1, 2 * unit), 0, sourceSize - 1));
        if (to <= from) {
            // Past the source's end (a rounding at the far edge): repeat the last pixel.
            tap.first = tap.centre;
            tap.weights = {1};
            continue;
        }
        tap.first = static_cast<int>(from / unit);
        for (long long s = tap.first; s * unit < to; ++s) {
            tap.weights.push_back(std::min(to, (s + 1) * unit) - std::max(from, s * unit));
        }
    }
    return taps;
}

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

}  // namespace

Pixels ScalePicture(const Pixels& source, int percent, Scaling scale, POINT layoutOrigin, std::uint32_t key) {
    const std::vector<Tap> columns = AxisTaps(source.Width, percent, scale, layoutOrigin.x);
    const std::vector<Tap> rows = AxisTaps(source.Height, percent, scale, layoutOrigin.y);
    Pixels result{static_cast<int>(columns.size()), static_cast<int>(rows.size()), {}};
    result.Data.reserve(columns.size() * rows.size());
    for (const Tap& row : rows) {
        for (const Tap& column : columns) {
            const std::uint32_t centre = source.At(column.centre, row.centre);
            if (centre == key) {
                result.Data.push_back(key);
                continue;
            }
            long long sum[3] = {0, 0, 0};
            long long total = 0;
            for (std::size_t dy = 0; dy < row.weights.size(); ++dy) {
                for (std::size_t dx = 0; dx < column.weights.size(); ++dx) {
                    const std::uint32_t pixel = source.At(column.first + static_cast<int>(dx),
                                                          row.first + static_cast<int>(dy));
                    if (pixel == key) continue;
                    const long long weight = row.weights[dy] * column.weights[dx];
                    for (int c = 0; c < 3; ++c) sum[c] += weight * Channel(pixel, 16 - 8 * c);
                    total += weight;
                }
            }
            std::uint32_t pixel = 0;
            if (total == 0) {
                result.Data.push_back(centre);
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                pixel |= static_cast<std::uint32_t>((sum[c] + total / 2) / total) << (16 - 8 * c);
            }
            // Opaque colours next to the key may round to it; one step off is invisible.
            if (pixel == key) pixel ^= 0x000100;
            result.Data.push_back(pixel);
        }
    }
    return result;
}

}  // namespace gw
