#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace gw::ui {

// The count a player typed for a favourite's watch: a whole number from 1 to
// `most`, blanks around it allowed; none for anything else.
std::optional<int> ParseWatchCount(const std::string& typed, int most);

// Asks how many players a favourite is watched for, in a small modal dialog over
// `owner`: a box for the number (showing `current` when it is watched), OK, Cancel,
// and "Stop watching" while it is watched. A number out of 1 to `most` is refused
// with a word in the dialog, which stays open. The count given, 0 for Stop watching,
// none when the player cancels.
std::optional<int> AskWatchCount(HWND owner, const std::string& serverName, int current, int most);

}  // namespace gw::ui
