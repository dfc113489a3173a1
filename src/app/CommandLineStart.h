#pragma once

#include <string>

#include "catalogue/ModScan.h"

// The game by the launcher's rules (ChooseGame): the registry, then the GameDir
// setting (the settings are read only when the registry names no game), then the
// launcher's own folder. Asks nothing.
GameInstall LocateGame();

// Starts the mod in `folder` (compared as the list orders names) exactly as Start
// would, with the saved settings and without the main window. Every failure shows the
// error box; the result is the process's exit code (see ExitCode).
int StartModFromCommandLine(const std::string& folder);
