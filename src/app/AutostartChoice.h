#pragma once

#include "desktop/Autostart.h"

namespace gw::app {

// Whether this launcher starts when the player logs in, as the settings' box shows it:
// on the Linux desktop under Wine its XDG autostart entry is this exe's, else (on
// Windows) the current user's Run value names this exe. False when it cannot be read.
// Under Wine the Run key is left alone: Wine runs it whenever the prefix starts (a game
// started through Wine would bring the launcher along), not when the player logs in.
bool AutostartIsOurs();

// Writes or removes this launcher's start at login where AutostartIsOurs looks,
// asking the player first before it replaces another program's entry (No being the
// default). Raises gw::Error when the registry refuses or the file cannot be written.
desktop::AutostartChange ApplyAutostart(bool wanted);

}  // namespace gw::app
