#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw {

// Files of the Unix side, named by their Unix paths (UTF-8) and reached through
// Wine's mapping of them to Windows paths. Only for use under Wine. The errors name
// the paths in the ANSI code page, as every message of the launcher is.

// The whole file; nothing when it does not exist. Raises a gw::Error naming the path
// and the system's reason when it exists but cannot be read.
std::optional<std::string> ReadUnixFile(std::string_view path);

// Replaces the file with `bytes` at once: the bytes go to a new file in the same
// folder, which is then renamed over the old one, so a reader sees the old file or
// the new one and a failure leaves the old one as it was. The folder and those above
// it are made when missing. Raises a gw::Error naming the path and the system's
// reason when it cannot.
void WriteUnixFileAtomically(std::string_view path, std::string_view bytes);

// Removes the file when it is there. Raises a gw::Error naming the path and the
// system's reason when it stays.
void RemoveUnixFile(std::string_view path);

// Whether the Windows folder `windowsFolder` (ANSI) is the Unix folder `unixFolder`
// itself, through whatever links lie between them (a prefix's Desktop that links to
// the player's): a hidden file made in the one, gone again at once, is looked for in
// the other. False when either folder is missing or cannot take the file.
bool IsUnixFolder(const std::string& windowsFolder, std::string_view unixFolder);

// Asks /bin/chmod (Wine starts a Unix program given by its Unix path) to make the
// file executable for those who may read it, as desktops require of a launcher on
// the desktop. Wine hands back no handle to wait on: the change follows shortly.
// Raises a gw::Error when chmod cannot be started.
void MakeUnixFileExecutable(std::string_view path);

}  // namespace gw
