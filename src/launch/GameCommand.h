#pragma once

#include <cstddef>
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

// Why the game cannot be started with the mod in `folder`, as a message that names
// the folder and says to rename it; empty when it can. The game's command line
// carries the folder as it is ("+modPath mods/<folder>", the game takes no quotes),
// so a blank (or a control character) would cut the name and a "+" would begin an
// option of its own.
std::string ModFolderProblem(const std::string& folder);

// The longest path of a program that the system starts: MAX_PATH with its closing zero.
inline constexpr std::size_t LongestProgramPath = 259;

// Why the own executable at `path` cannot be started, as a message that says to choose
// a shorter one; empty when it can. The system starts no program from a longer path
// (and the shell's quoting of one far longer brings the launcher down).
std::string OwnPathProblem(const std::string& path);

// The game's start for a mod. Values go in exactly as stored: the game reads its
// switches itself, and players rely on typing raw switches into the custom text.
// Throws gw::Error with ModFolderProblem's message for a folder the game cannot take,
// and with OwnPathProblem's for an own executable the system cannot start.
GameCommand BuildGameCommand(const catalogue::Mod& mod, const std::string& gameDir,
                             const settings::SettingsValues& settings);

}  // namespace gw::launch
