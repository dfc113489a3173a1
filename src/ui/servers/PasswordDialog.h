#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace gw::ui {

// Asks for a server's password in a small modal dialog over `owner`: a masked box,
// OK and Cancel. `problem` says why a password cannot be used (empty when it can); the
// dialog then shows that and stays open. The password given, or none when the player
// cancels. It is kept nowhere else: the box is emptied before the dialog goes.
std::optional<std::string> AskServerPassword(HWND owner, const std::string& serverName,
                                             const std::function<std::string(const std::string&)>& problem);

}  // namespace gw::ui
