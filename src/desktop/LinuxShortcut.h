#pragma once

#include <string>
#include <vector>

#include "catalogue/Mod.h"
#include "system/Wine.h"

namespace gw::desktop {

// A mod's launcher for Linux desktops, beside its .lnk when the launcher runs under
// Wine: "gatewright-<folder>.desktop" on the desktop folder (made executable, which
// desktops require there) and in <data home>/applications, where menus find it.
struct LinuxShortcut {
    std::vector<std::string> Paths;  // Unix paths, the desktop's first
    std::string Text;                // the desktop file both hold
};

// The Linux launcher of `mod`, one of `mods`, for the launcher at `launcherExe` (its
// Windows path, ANSI as the rest of the launcher has it): Name is the mod's
// ModShortcutName, Exec starts the launcher in its prefix with ModArguments' words,
// Path is the launcher's folder and Categories "Game;".
LinuxShortcut PlanLinuxShortcut(const gw::UnixSide& side, const catalogue::ModCatalogue& mods,
                                const catalogue::Mod& mod, const std::string& launcherExe);

// Those of its paths that hold a file the launcher did not write for this mod (its
// Exec or its launcher differ), which the player must agree to give up. A file that
// cannot be read counts as such.
std::vector<std::string> ForeignLinuxShortcuts(const LinuxShortcut& shortcut, const std::string& launcherExe);

// What the replace question says of those files: ""<path>" starts something else."
// (the paths in the ANSI code page, as the question is).
std::string InTheWaySentence(const std::vector<std::string>& paths);

// Writes both files and makes the desktop's executable. Raises a gw::Error naming
// the file that cannot be written.
void WriteLinuxShortcut(const LinuxShortcut& shortcut);

}  // namespace gw::desktop
