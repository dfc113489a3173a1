#include "catalogue/Mod.h"

void CModManager::AddMod(CMod* mod) {
    if (Count >= MaxMods) {
        delete mod;
        return;
    }
    Mods[Count] = mod;
    ++Count;
}
