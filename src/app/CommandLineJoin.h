#pragma once

#include "servers/JoinLink.h"

namespace gw::app {

// Joins the server the command line names, with its mod (the one given, else the one
// the server list or the server itself names), exactly as joining from the launcher
// would, without the main window. Every failure shows a box and starts nothing; the
// result is the process's exit code (see ExitCode).
int JoinFromCommandLine(const servers::JoinArguments& join);

}  // namespace gw::app
