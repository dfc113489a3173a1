#pragma once

#include <optional>

namespace gw::app {

// Asks the update server (UpdateServer) for the newest launcher version: that version
// when it is newer than this one (LauncherVersion), else nothing. Every failure gives
// nothing.
std::optional<int> CheckForUpdate();

}  // namespace gw::app
