#pragma once

#include <optional>
#include <string>

#include "catalogue/GameFolder.h"
#include "catalogue/ModScan.h"

namespace gw::settings {
class Settings;
}

namespace gw::app {

// The folder of the running Gatewright.exe, without a trailing backslash.
std::string LauncherFolder();

// The game by the launcher's rules (ChooseGame): the registry, then the GameDir
// setting (the settings are read only when the registry names no folder with the
// game), then the launcher's own folder. Asks nothing.
catalogue::GameInstall LocateGame();

// A folder the player chose: when it holds bf2.exe and a mods folder, the game in it
// (in `language`), whose folder is stored at once as the GameDir setting; nothing
// (and nothing stored) otherwise.
std::optional<catalogue::GameInstall> AcceptChosenGameFolder(const std::string& folder, const std::string& language,
                                                             settings::Settings& settings,
                                                             const catalogue::PathProbe& fileExists,
                                                             const catalogue::PathProbe& folderExists);

// Why a folder the player chose is not the game's: it holds no bf2.exe, or no mods
// folder beside it; says which folder to choose.
std::string ChosenFolderProblem(const std::string& folder, const catalogue::PathProbe& fileExists);

// The question asked when no rule finds the game, in one message: why it was not
// found (the folder that was lost, when `notFound`, what LocateGame gave, has one;
// else that no rule found it), then whether to choose its folder.
std::string GameFolderQuestion(const catalogue::GameInstall& notFound);

// Asks whether to choose the game's folder (GameFolderQuestion), until the player
// says No or chooses a folder with bf2.exe and a mods folder (AcceptChosenGameFolder);
// any other folder is told and the question comes again, as it does when the chooser
// is cancelled. The game found that way, or none.
catalogue::GameInstall AskForGameFolder(const catalogue::GameInstall& notFound);

}  // namespace gw::app
