#pragma once

#include <string>

#include "catalogue/Mod.h"

namespace launch {

// The file name, without ".lnk", of a mod's desktop shortcut: the mod's title made
// safe for a file name, or its folder name when the title leaves nothing. Every
// character that a file name may not hold (\ / : * ? " < > | and the control
// characters) becomes a blank, runs of blanks become one, blanks at both ends and
// dots at the end go, the name is cut to at most ShortcutNameLimit bytes (never
// inside a double-byte character), and a device name that Windows reserves (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, before any dot) gets an underscore.
std::string ShortcutName(const std::string& title, const std::string& folder);
inline constexpr std::size_t ShortcutNameLimit = 80;

// The launcher's arguments that start a mod: "--mod <folder>", the folder in
// quotes when it holds a blank.
std::string ModArguments(const std::string& folder);

// Writes `<folder>\<ShortcutName>.lnk`, which starts the launcher `launcherExe` with
// ModArguments in the launcher's folder and shows the launcher's icon; an existing
// shortcut of that name is replaced. Returns the shortcut's path. Raises a gw::Error
// naming the path and the system's reason when it cannot be written.
std::string CreateModShortcut(const CMod& mod, const std::string& folder, const std::string& launcherExe);

}  // namespace launch
