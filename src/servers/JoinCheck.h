#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/FileVersion.h"

namespace gw::servers {

// What the list or the server's answer says of a server that matters before joining
// it; each is empty when nobody said.
struct ServerFacts {
    std::string Map{};          // "Dragon Valley"
    std::string GameVersion{};  // "1.5.3153-802.0"

    bool operator==(const ServerFacts&) const = default;
};

// The part of a version that decides who can play with whom: 1.5 for 1.5.3153-802.0.
struct GameRelease {
    unsigned Major = 0;
    unsigned Minor = 0;

    bool operator==(const GameRelease&) const = default;
};

// The release a server's version text names: digits, ".", digits, then anything
// ("1.5.3153-802.0" is 1.5, "1.41" is 1.41). None for any other text.
std::optional<GameRelease> ParseGameRelease(std::string_view text);

// One level of a mod: its folder under levels\ and the name its
// info\<folder>.desc gives between <name> and </name> (empty when it gives none).
struct Level {
    std::string Folder{};
    std::string Name{};

    bool operator==(const Level&) const = default;
};

// The folder a map of this name has in a mod's levels: its blanks as underscores, in
// lower case ("Dragon Valley" is "dragon_valley").
std::string LevelFolderOf(std::string_view map);

// The name a level's .desc gives: the text between the first <name> and the next
// </name> (tags in any letter case), trimmed; empty when there is none.
std::string LevelDescName(std::string_view desc);

// Whether one of `levels` is the server's map: its folder is LevelFolderOf(map), or its
// own name is the map's, letter case ignored.
bool HasLevel(const std::vector<Level>& levels, std::string_view map);

// The most levels of a mod that are looked at, and the most bytes read of a level's
// .desc; a real one is a few hundred bytes.
inline constexpr std::size_t MaxLevels = 4096;
inline constexpr std::size_t MaxLevelDescBytes = 64 * 1024;

// The levels in the mod folder `modDir` (its "levels" folder's subfolders), each with
// the name its .desc gives. None when the mod has no levels folder: its maps are then
// not known.
std::optional<std::vector<Level>> ReadLevels(const std::string& modDir);

// What the player's side holds, as far as it could be read.
struct PlayerFacts {
    std::string ModTitle{};                       // the mod as the player knows it ("Forgotten Hope 2")
    std::optional<std::vector<Level>> Levels{};   // none: the mod has no levels folder
    std::string Program{};                        // the program the game is started with
    std::optional<FileVersion> ProgramVersion{};  // none: it says no version
};

// The question asked before joining a server that the player's game may not join: one
// sentence for a map the mod lacks, one for another release of the game, then "Join
// anyway?". Empty when nothing known speaks against the join (a fact missing on
// either side is not held against it).
std::string JoinQuestion(const ServerFacts& server, const PlayerFacts& player);

// JoinQuestion for the mod in `modDir` started through `program`, reading only what
// the server's facts can be checked against.
std::string JoinQuestionFor(const ServerFacts& server, const std::string& modDir, const std::string& modTitle,
                            const std::string& program);

}  // namespace gw::servers
