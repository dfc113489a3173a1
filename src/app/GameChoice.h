#pragma once

#include <optional>
#include <string>

#include "catalogue/GameFolder.h"
#include "catalogue/ModScan.h"

class CSettings;

// The folder of the running Gatewright.exe, without a trailing backslash.
std::string LauncherFolder();

// The game by the launcher's rules (ChooseGame): the registry, then the GameDir
// setting (the settings are read only when the registry names no game), then the
// launcher's own folder. Asks nothing.
GameInstall LocateGame();

// A folder the player chose: when it holds bf2.exe, the game in it, whose folder is
// stored at once as the GameDir setting; nothing (and nothing stored) otherwise.
std::optional<GameInstall> AcceptChosenGameFolder(const std::string& folder, CSettings& settings,
                                                  const PathProbe& fileExists);

// Asks whether to choose the game's folder, until the player says No or chooses a
// folder with bf2.exe (AcceptChosenGameFolder); a folder without one is told and the
// question comes again, as it does when the chooser is cancelled. The game found
// that way, or none.
GameInstall AskForGameFolder();
