#pragma once

#include <optional>
#include <string>

#include "catalogue/Mod.h"

namespace launch {

// Starts the game with the selected mod and the player's settings; nothing while
// no mod is selected. Raises a gw::Error naming the program and the system's reason
// when the system cannot start it.
void StartGame(const CModManager& mods, const std::string& gameDir);

// Asks the update server for the newest launcher version: that version when it is
// newer than this one, else nothing. Every failure gives nothing.
std::optional<int> CheckForUpdate();

// Opens the selected mod's web page; nothing while no mod is selected.
void OpenModHomepage(const CModManager& mods);

}  // namespace launch
