#pragma once

#include <string>
#include <string_view>

#include "desktop/LinkChange.h"
#include "system/Wine.h"

namespace gw::desktop {

// bf2:// join links on the Linux side of Wine, where browsers ask the desktop's
// mimeapps.list, not the prefix's registry: a desktop file of the launcher's
// (LinkDesktopFileName in <data home>/applications) that starts it in its prefix with
// the link, named as the default for x-scheme-handler/bf2 in <config
// home>/mimeapps.list. The value it replaced there is kept in that desktop file under
// LinkReplacedKey, so that removing the links puts it back.

inline constexpr const char* LinkReplacedKey = "X-Gatewright-Replaced";

// The desktop file for the launcher at `exe` (its Windows path, UTF-8), remembering
// `replaced` (the mimeapps.list value it took over; none when empty).
std::string LinkDesktopEntry(const gw::UnixSide& side, std::string_view exe, std::string_view replaced);

// The desktop file of another program that opens the links now: the first one
// mimeapps.list names for them, when it is not the launcher's; empty when none.
// Raises a gw::Error when mimeapps.list cannot be read.
std::string LinuxLinkRival(const gw::UnixSide& side);

// True when the links open with the launcher at `exe` on the Linux side: mimeapps.list
// names the launcher's desktop file for them first, and that file is this launcher's
// (its owner key names `exe`). Raises a gw::Error when a file cannot be read.
bool LinuxLinksNameLauncher(const gw::UnixSide& side, std::string_view exe);

// The question a take-over from `rival` (LinuxLinkRival) asks, Yes taking the links
// over: the desktop file's name in the ANSI code page, as the launcher's boxes show it.
std::string LinuxTakeOverQuestion(std::string_view rival);

// Makes the links open with the launcher at `exe`, taking them over from any other
// program (ask the player first: LinuxLinkRival; ApplyLinuxLinkRegistration does). Raises a gw::Error naming the file
// that cannot be read or written; mimeapps.list is then as it was.
void RegisterLinuxLinks(const gw::UnixSide& side, std::string_view exe);

// Undoes RegisterLinuxLinks for the launcher at `exe`: its desktop file goes and its
// line gives way to the value it replaced, or goes. Nothing changes when the desktop
// file is missing or another launcher's; true when it was this one's and went. Raises
// a gw::Error as RegisterLinuxLinks does.
bool UnregisterLinuxLinks(const gw::UnixSide& side, std::string_view exe);

// Makes the links open with the launcher at `exe` on the Linux side, or not, as
// `wanted` says, as ApplyLinkRegistration does in the registry: wanted, `confirm` is
// asked LinuxTakeOverQuestion first when another program opens them there (No leaves
// everything as it is), and the launcher's files are written (again, when they are
// its own already); not wanted, UnregisterLinuxLinks. Raises a gw::Error as
// RegisterLinuxLinks does.
LinkChange ApplyLinuxLinkRegistration(const gw::UnixSide& side, bool wanted, std::string_view exe,
                                      const ConfirmTakeOver& confirm);

// Where the files are.
std::string LinkDesktopFilePath(const gw::UnixSide& side);
std::string MimeAppsPath(const gw::UnixSide& side);

}  // namespace gw::desktop
