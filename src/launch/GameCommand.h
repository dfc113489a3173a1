#pragma once

#include <string>

#include "catalogue/Mod.h"
#include "settings/Settings.h"

namespace gw::launch {

// One request to the shell: what to run, with which parameters, in which folder.
struct GameCommand {
    std::string Executable;
    std::string Parameters;
    std::string Directory;

    bool operator==(const GameCommand&) const = default;
};

// The game's start for a mod. Values go in exactly as stored: the game reads its
// switches itself, and players rely on typing raw switches into the custom text.
GameCommand BuildGameCommand(const catalogue::Mod& mod, const std::string& gameDir,
                             const settings::SettingsValues& settings);

}  // namespace gw::launch
