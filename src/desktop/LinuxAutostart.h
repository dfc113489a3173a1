#pragma once

#include <string>
#include <string_view>

#include "desktop/Autostart.h"
#include "desktop/LinkChange.h"
#include "system/Wine.h"

namespace gw::desktop {

// Starting the launcher when the player logs in to the Linux desktop, under Wine: an
// XDG autostart entry, <config home>/autostart/AutostartDesktopFileName, that starts the
// launcher in its prefix with --tray. Autostart is its twin for Windows' Run key.

inline constexpr const char* AutostartDesktopFileName = "gatewright.desktop";

// Where the entry is.
std::string AutostartDesktopFilePath(const gw::UnixSide& side);

// The entry for the launcher at `exe` (its Windows path, UTF-8): Exec starts it through
// Wine with TrayArgument, and the owner key names `exe`.
std::string AutostartDesktopEntry(const gw::UnixSide& side, std::string_view exe);

// True when the entry is there and the launcher at `exe` wrote it (its owner key names
// `exe`). Raises a gw::Error when the file cannot be read.
bool LinuxAutostartNamesLauncher(const gw::UnixSide& side, std::string_view exe);

// The question asked before a file there that the launcher at `exe` did not write is
// replaced, Yes replacing it: its path in the ANSI code page.
std::string LinuxAutostartTakeOverQuestion(std::string_view path);

// Makes the launcher at `exe` start at login on the Linux desktop, or not, as `wanted`
// says, as ApplyAutostart does with the Run key: wanted, a file there that is not the
// launcher's own is replaced only when `confirm` says Yes to
// LinuxAutostartTakeOverQuestion; not wanted, only the launcher's own file goes. Raises
// a gw::Error naming the file that cannot be read, written or removed.
AutostartChange ApplyLinuxAutostart(const gw::UnixSide& side, bool wanted, std::string_view exe,
                                    const ConfirmTakeOver& confirm);

}  // namespace gw::desktop
