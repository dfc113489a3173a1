#pragma once

#include <string>

#include "catalogue/Mod.h"

class CSettings;

namespace launch {

// The settings that shape the game's command line, copied out of CSettings so the
// command can be built (and tested) without a settings file.
struct GameSettings {
    bool Fullscreen = true;
    int Resolution = 0;
    bool SkipMovies = false;
    bool UseOwnPath = false;
    std::string OwnPath{};
    bool UseCustomCmd = false;
    std::string CustomCmd{};
    std::string UserName{};
    std::string UserPW{};
};

GameSettings GameSettingsOf(const CSettings& settings);

// One request to the shell: what to run, with which parameters, in which folder.
struct GameCommand {
    std::string Executable;
    std::string Parameters;
    std::string Directory;

    bool operator==(const GameCommand&) const = default;
};

// The game's start for a mod. Values go in exactly as stored: the game reads its
// switches itself, and players rely on typing raw switches into the custom text.
GameCommand BuildGameCommand(const CMod& mod, const std::string& gameDir, const GameSettings& settings);

}  // namespace launch
