#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace gw::ui {

// Asks how many players a favourite is watched for, in a small modal dialog over
// `owner`: a box for the number (showing `current` when it is watched), OK, Cancel,
// and "Stop watching" while it is watched. A number out of 1 to `most` (servers::ParseWatchCount) is refused
// with a word in the dialog, which stays open. The count given, 0 for Stop watching,
// none when the player cancels.
std::optional<int> AskWatchCount(HWND owner, const std::string& serverName, int current, int most);

}  // namespace gw::ui
