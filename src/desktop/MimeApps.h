#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gw::desktop {

// Edits of a mimeapps.list, the file in which Linux desktops keep the program chosen
// for each kind of file and link: key=value lines in groups, the chosen ones in
// "[Default Applications]" (a value is a list of desktop file names, the first chosen).
// Every edit keeps each other line byte for byte, comments and line ends (LF or CRLF)
// included.

inline constexpr const char* LinkMimeType = "x-scheme-handler/bf2";
inline constexpr const char* LinkDesktopFileName = "gatewright-bf2.desktop";

// The value of `mimeType` under "[Default Applications]"; nothing when it has none
// there (or the group is missing).
std::optional<std::string> DefaultApplication(std::string_view text, std::string_view mimeType);

// The first desktop file named in a value ("a.desktop;b.desktop;" names a.desktop).
std::string FirstDesktopFile(std::string_view value);

// The text with `mimeType`'s line under "[Default Applications]" set to `value`: an
// existing line is replaced where it stands (a later one of the same key goes), a
// new line goes after the group's last key line, and a missing group is added at the
// end. New lines end as the file's first line does (LF for an empty file).
std::string WithDefaultApplication(std::string_view text, std::string_view mimeType, std::string_view value);

// The text without `mimeType`'s lines under "[Default Applications]"; the group stays.
std::string WithoutDefaultApplication(std::string_view text, std::string_view mimeType);

}  // namespace gw::desktop
