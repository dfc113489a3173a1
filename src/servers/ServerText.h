#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gw::servers {

// The longest text of a server (name, map, mod, game mode) that is shown; a longer one
// is shown empty, as a text that is no text at all.
inline constexpr std::size_t MaxServerText = 256;

// A server's text as the window shows it: control characters as blanks, and empty
// when longer than MaxServerText bytes.
std::string CleanServerText(std::string_view bytes);

// UTF-8 text (as JSON carries it) in the system's ANSI code page, a character that
// code page lacks shown the system's way; then cleaned as CleanServerText does.
std::string ServerTextFromUtf8(std::string_view utf8);

// A player's name or a team's label as the list or the server gives it in UTF-8, kept
// in UTF-8: control characters (C0, DEL and C1) as blanks, the blanks before its first
// other character dropped (servers put one before the name of a player without a clan
// tag), then cut to at most `maxBytes` bytes at a character's boundary. Bytes that are
// no UTF-8 are kept as they are.
std::string CleanPlayerName(std::string_view utf8, std::size_t maxBytes);

}  // namespace gw::servers
