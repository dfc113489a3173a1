#include "catalogue/Mod.h"

void ModCatalogue::Add(CMod mod) {
    if (Count() >= MaxMods) return;
    mods_.push_back(std::move(mod));
}
