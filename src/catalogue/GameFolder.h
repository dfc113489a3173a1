#pragma once

#include <functional>
#include <string>

#include "catalogue/ModScan.h"

// Tells whether something exists at a path: a file (not a folder) or a folder.
using PathProbe = std::function<bool(const std::string&)>;

// The language of a game found without the registry, which alone records it; the
// lookup of localized texts falls back to the same folder.
inline constexpr char DefaultGameLanguage[] = "english";

// The game in `folder` (trailing backslashes dropped, except the one of a drive's
// root): ModsDir folder\mods, GameDir folder, Language DefaultGameLanguage.
GameInstall GameInFolder(std::string folder, GameSource source);

// True when `folder` holds the game's program bf2.exe.
bool HoldsGame(const std::string& folder, const PathProbe& fileExists);

// The game the launcher uses, by the first rule that gives one:
//   1. the registry's game, when its key names an install folder;
//   2. the folder the GameDir setting names (asked for only now), when it holds bf2.exe;
//   3. the launcher's own folder `exeFolder`, when it holds bf2.exe and a mods folder.
// Found is false (and every text empty) when none does.
GameInstall ChooseGame(const GameInstall& registry, const std::function<std::string()>& gameDirSetting,
                       const std::string& exeFolder, const PathProbe& fileExists, const PathProbe& folderExists);
