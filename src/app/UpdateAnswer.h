#pragma once

#include <optional>
#include <string>

#include "Version.h"

namespace gw::app {

// The launcher's own version, compared with the update server's answer.
inline constexpr int LauncherVersion = GATEWRIGHT_VERSION_MAJOR;

// The version number in the update server's answer: the body with codes 0 to 32
// trimmed at both ends must be exactly one signed 32-bit integer, decimal or
// hexadecimal behind "$" or "0x". Anything else is no answer.
std::optional<int> ParseVersionAnswer(const std::string& body);

// The update message's text, naming the site where the new version is.
std::string UpdateMessageText(const std::string& communitySiteUrl);

}  // namespace gw::app
