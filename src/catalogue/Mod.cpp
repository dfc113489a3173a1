#include "catalogue/Mod.h"

#include "text/TextOps.h"

namespace gw::catalogue {

bool SameModFolder(const std::string& a, const std::string& b) {
    return a.size() == b.size() && text::Upper(a) == text::Upper(b);
}

void ModCatalogue::Add(Mod mod) {
    if (Count() >= MaxMods) return;
    // May reallocate, which invalidates pointers from Find.
    mods_.push_back(std::move(mod));
}

}  // namespace gw::catalogue
