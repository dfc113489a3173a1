#pragma once

#include <functional>
#include <string>

#include "catalogue/ModScan.h"

namespace gw::catalogue {

// Tells whether something exists at a path: a file (not a folder) or a folder.
using PathProbe = std::function<bool(const std::string&)>;

// The language of a game whose registry key records none (or that has no key): the
// lookup of localized texts falls back to the same folder.
inline constexpr char DefaultGameLanguage[] = "english";

// The game in `folder` (trailing backslashes dropped, except the one of a drive's
// root): ModsDir folder\mods, GameDir folder, Language `language`.
GameInstall GameInFolder(std::string folder, GameSource source, std::string language = DefaultGameLanguage);

// The language of the game, whichever rule finds it: the registry's "Language" when
// it is not empty, else DefaultGameLanguage.
std::string GameLanguage(const GameInstall& registry);

// True when `folder` holds the game's program bf2.exe.
bool HoldsGame(const std::string& folder, const PathProbe& fileExists);

// True when `folder` holds bf2.exe and a mods folder, as a folder the player names
// (the GameDir setting, a chosen folder, the launcher's own) must.
bool HoldsGameAndMods(const std::string& folder, const PathProbe& fileExists, const PathProbe& folderExists);

// The GameDir setting as a full path: a relative one is read against the launcher's
// folder `exeFolder` (never the current folder, which the file chooser and a restart
// change), its "." and ".." steps resolved; a full one (a drive or a leading
// backslash) stays as it is.
std::string ResolveGameDir(const std::string& setting, const std::string& exeFolder);

// The game the launcher uses, by the first rule that gives one:
//   1. the registry's game, when its key names an install folder that holds bf2.exe;
//   2. the folder the GameDir setting names (asked for only now, see ResolveGameDir),
//      when it holds bf2.exe and a mods folder;
//   3. the launcher's own folder `exeFolder`, when it holds bf2.exe and a mods folder.
// The language is GameLanguage(registry) whichever rule finds the game. When none
// does, Found is false and ModsDir and GameDir are empty; Language is the language a
// folder the player chooses now gets, and LostFolder the folder the GameDir setting,
// else the registry, names that no longer holds bf2.exe (the setting comes first: the
// player stored it after the registry's folder).
GameInstall ChooseGame(const GameInstall& registry, const std::function<std::string()>& gameDirSetting,
                       const std::string& exeFolder, const PathProbe& fileExists, const PathProbe& folderExists);

}  // namespace gw::catalogue
