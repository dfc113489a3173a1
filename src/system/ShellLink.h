#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace gw {

// A shortcut (a .lnk file): the program it starts, with which arguments, in which
// folder, and the icon it shows.
struct ShellLink {
    std::string Target;
    std::string Arguments;
    std::string WorkingFolder;
    std::string IconPath;
    int IconIndex = 0;
};

// Writes the shortcut to `path` through the shell's link object, replacing a file of
// that name only once the new one is complete. Raises an Error naming the path and
// the system's reason when it cannot.
void SaveShellLink(const std::string& path, const ShellLink& link);

// The shortcut at `path` as the shell's link object reads it; nothing when the file
// cannot be read as one.
std::optional<ShellLink> LoadShellLink(const std::string& path);

// The folder of the files on the user's desktop. Raises an Error when the system
// names none.
std::string DesktopFolder();

// The system's wording for a COM result.
std::string ResultText(HRESULT result);

}  // namespace gw
