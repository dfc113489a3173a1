#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace gw {

// The system's folder chooser (the shell's "Browse for Folder" box), modal over
// `owner`, with `prompt` above the tree and `start` selected when it is a folder. The
// chosen folder's path; nothing when the player cancels or picks something that is
// no file-system folder.
std::optional<std::string> ChooseFolder(HWND owner, const std::string& prompt, const std::string& start);

}  // namespace gw
