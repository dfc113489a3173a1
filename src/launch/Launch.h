#pragma once

#include <optional>
#include <string>

#include "catalogue/Mod.h"

namespace gw::launch {

// Starts the game with `mod` and the player's settings. Raises a gw::Error naming the program and the system's reason
// when the system cannot start it.
void StartGame(const catalogue::Mod& mod, const std::string& gameDir);

// Asks the update server for the newest launcher version: that version when it is
// newer than this one, else nothing. Every failure gives nothing.
std::optional<int> CheckForUpdate();

// Opens the web page of `mod` when its address is one (HomepageAddress); else nothing.
void OpenModHomepage(const catalogue::Mod& mod);

}  // namespace gw::launch
