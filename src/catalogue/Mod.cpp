/*
 * Grows the catalogue up to its limit.
 */
#include "catalogue/Mod.h"

namespace gw::catalogue {

void ModCatalogue::Add(Mod mod) {
    if (Count() >= MaxMods) return;
    // May reallocate, which invalidates pointers from Find.
    mods_.push_back(std::move(mod));
}

}  // namespace gw::catalogue
