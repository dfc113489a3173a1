#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/Mod.h"

// Which rule found the game (see ChooseGame).
enum class GameSource { None, Registry, Setting, LauncherFolder, Chosen };

// Where the game is installed.
struct GameInstall {
    bool Found = false;    // false when no game was found
    std::string ModsDir;   // the game's folder + "\mods"
    std::string GameDir;   // the game's folder (InstallDir for the registry's game)
    std::string Language;  // e.g. "english"
    GameSource Source = GameSource::None;
    // Only when no game was found: the folder the registry or the GameDir setting
    // names that no longer holds bf2.exe (the game was moved or removed); else empty.
    std::string LostFolder{};
};

// Whether titles and descriptions that name a localized text are looked up in the
// mod's localization files (the SearchInsideUTXT setting). The scan asks only when a
// mod names such a text, so a caller that reads the switch from the settings file
// reads that file no earlier than the first mod that needs it.
using LocalizedSearchSwitch = std::function<bool()>;

// Reads "InstallDir" and "Language" from the game's key in the 32-bit registry view,
// read-only (Source Registry). A missing key gives Found = false and empty texts; a
// value that is not a string raises "Invalid data type for '%s'".
GameInstall FindGame();

// Lists the mods folder and appends one record per mod folder (a sub-folder holding
// a file init.con and a Mod.desc), in sorted folder order. Raises when the mods
// folder does not exist, and lets the description reader's errors through: the mods
// appended before such an error stay in the catalogue.
void ScanMods(CModManager& catalogue, const std::string& modsDir, const std::string& language,
              const LocalizedSearchSwitch& searchInsideUtxt);

// The names of the sub-folders of `modsDir` that may be mods: without "." and "..",
// without hidden or system folders, sorted by SortFolderNames. Raises a gw::Error
// naming the folder when `modsDir` is not an existing folder.
std::vector<std::string> ListModFolders(const std::string& modsDir);

// The index of the mod in `folder`, compared as the listing orders names (ignoring
// letter case in the player's locale); -1 when no listed mod has that folder.
int FindModFolder(const CModManager& catalogue, const std::string& folder);

// Sorts ascending the way the player's locale orders names, ignoring letter case;
// of names that compare equal only the first (in the given order) is kept.
std::vector<std::string> SortFolderNames(std::vector<std::string> names);

// Reads modsDir\folder\Mod.desc and appends its record; nothing when there is no such
// file. Raises "Cannot open file "%s". %s" when the file exists but cannot be read.
void ReadModDesc(CModManager& catalogue, const std::string& language, const std::string& folder,
                 const std::string& modsDir, const LocalizedSearchSwitch& searchInsideUtxt);
