#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Mod.h"
#include "system/Wine.h"

namespace gw::desktop {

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

// The file name, without ".lnk", of the desktop shortcut of `mod`, one of the mods
// of `mods`: its ShortcutName, unique per mod folder. When another mod's ShortcutName
// is the same ignoring letter case, it is "<name> (<folder>)", the name cut (never
// inside a double-byte character, blanks and dots at its end dropped) so that the
// whole stays within ShortcutNameLimit bytes.
std::string ModShortcutName(const catalogue::ModCatalogue& mods, const catalogue::Mod& mod);

// Asked before a shortcut that starts something else is replaced; the question is
// the text to show. True replaces it.
using ReplaceQuestion = std::function<bool(const std::string& question)>;

// Writes `<folder>\<ModShortcutName>.lnk`, which starts the launcher `launcherExe`
// with ModArguments in the launcher's folder and shows the launcher's icon. A
// shortcut of that name that starts `launcherExe` (ignoring letter case) with exactly
// these arguments is replaced; any other file of that name only when `replace`
// answers yes to ""<path>" starts something else (<target> <arguments>). Replace
// it?", and on no nothing is written. Returns the paths of the desktop's files it
// wrote (the .lnk by its Windows path, a Linux desktop's file by its Unix path in the
// ANSI code page, as messages name them), none when they were kept. Raises a gw::Error
// naming the path and the system's reason when it cannot be written, and one with
// launch::ModFolderProblem's message, writing nothing, for a folder the game cannot take.
//
// Given the Unix side (under Wine), it writes the mod's LinuxShortcut as well, and the
// one question names every file in the way that the launcher did not write for the
// mod: the answer covers them all. When `folder` is the Unix side's desktop folder
// itself (a prefix's Desktop links to it), the Linux file alone goes there: the .lnk
// would be a second icon of the same mod, and it is neither asked about nor written.
std::vector<std::string> CreateModShortcut(const catalogue::ModCatalogue& mods, const catalogue::Mod& mod,
                                           const std::string& folder, const std::string& launcherExe,
                                           const ReplaceQuestion& replace,
                                           const std::optional<gw::UnixSide>& unixSide = std::nullopt);

// What the player is told once a shortcut is made, naming the files CreateModShortcut
// wrote: "Shortcut created: "<path>"." or, for two, "Shortcuts created: "<path>" and
// "<path>".".
std::string ShortcutCreatedText(const std::vector<std::string>& paths);

}  // namespace gw::desktop
