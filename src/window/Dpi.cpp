/*
 * Finds the first set large enough: at 120 dpi, 125 passes (12000 >= 12000).
 */
#include "window/Dpi.h"

namespace gw {

int PickBitmapSet(std::span<const int> sets, int dpi) noexcept {
    for (int set : sets) {
        if (set * Scaling::LayoutDpi >= dpi * 100) return set;
    }
    return sets.empty() ? 100 : sets.back();
}

}  // namespace gw
