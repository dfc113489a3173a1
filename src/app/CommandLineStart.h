#pragma once

#include <string>

namespace gw::app {

// Starts the mod in `folder` (compared as the list orders names) exactly as Start
// would, with the saved settings and without the main window. Every failure shows the
// error box; the result is the process's exit code (see ExitCode).
int StartModFromCommandLine(const std::string& folder);

}  // namespace gw::app
