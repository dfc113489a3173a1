#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system/Wine.h"

namespace gw::desktop {

// The files that Linux desktops read to start programs ("*.desktop", in the Desktop
// Entry format), as the launcher writes them for itself: UTF-8 text, group
// "[Desktop Entry]", one key=value line each.

// A value as a desktop file holds it: each backslash doubled, line breaks, tabs and
// carriage returns as \n, \t and \r, and a blank at its start as \s (readers drop
// blanks around the "=").
std::string EscapeDesktopValue(std::string_view value);

// The value back from its escaped form; an unknown escape keeps its character.
std::string UnescapeDesktopValue(std::string_view value);

// One argument of an Exec line. An argument holding a character that the format
// reserves (blank, tab, line break, " ' \ > < ~ | & ; $ * ? # ( ) `), or an empty one,
// goes in double quotes, with " ` $ and \ inside them taken literally by a backslash
// before each; any other is written bare, which the simpler readers of Exec (such as
// xdg-open without a desktop) need, as they split at blanks and keep quotes. A "%" is
// doubled either way: a single one starts a field code.
std::string QuoteExecArgument(std::string_view argument);

// The Exec value that starts `arguments` (the program first), each quoted as
// QuoteExecArgument does, then `fieldCode` (such as "%u", where the opener puts the
// link) when given, unquoted. Still to be escaped as any value is when written.
std::string ExecValue(const std::vector<std::string>& arguments, std::string_view fieldCode = {});

// The arguments that start the launcher at `exeWindowsPath` (UTF-8) in the Wine prefix
// it runs in now: env WINEPREFIX=<prefix> <wine> <exe>, or, when the loader's path
// holds a "=" (which env would take for a variable), env WINEPREFIX=<prefix> /bin/sh -c
// 'exec "$0" "$@"' <wine> <exe>. The exe is given with forward slashes, a form Wine
// takes as the same Windows path, so that an exe path without blanks needs no quotes.
std::vector<std::string> WineCommand(const gw::UnixSide& side, std::string_view exeWindowsPath);

// The keys and values of a desktop file, in the order written.
using DesktopKeys = std::vector<std::pair<std::string, std::string>>;

// A whole desktop file: "[Desktop Entry]", then each key with its escaped value, lines
// ending in "\n".
std::string DesktopEntryText(const DesktopKeys& keys);

// The value of `key` in the "[Desktop Entry]" group of a desktop file's text,
// unescaped; nothing when the group or the key is missing.
std::optional<std::string> DesktopEntryValue(std::string_view text, std::string_view key);

// The key of a desktop file that the launcher writes, naming the Windows path of the
// launcher that wrote it (UTF-8): a file it finds with another path there, or none,
// is not its own to change.
inline constexpr const char* DesktopFileOwnerKey = "X-Gatewright-Exe";

// True when two Windows paths (UTF-8) are the same, letter case of ASCII letters and the
// kind of slash ignored.
bool SameWindowsPath(std::string_view a, std::string_view b);

}  // namespace gw::desktop
