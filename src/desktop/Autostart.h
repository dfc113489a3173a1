#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "desktop/LinkChange.h"

namespace gw::desktop {

// Starting the launcher when the player logs in to Windows: a value of the current
// user's Run key naming `"<exe>" --tray`, so that it starts straight into the
// notification area. LinuxAutostart is its twin for the Linux desktop under Wine.

// What a change of the start at login did, on either side (ApplyAutostart,
// ApplyLinuxAutostart).
enum class AutostartChange {
    Unchanged,  // it was already as wanted
    Written,    // the launcher now starts at login
    Declined,   // the player kept what starts under the launcher's name now
    Removed,    // the launcher's own entry went
};

// The value a start at login is kept in. Tests give a key of their own.
struct AutostartKeys {
    HKEY Root = HKEY_CURRENT_USER;
    std::wstring Run = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    std::wstring Name = L"Gatewright";
};

// The argument that starts the launcher straight into the notification area.
inline constexpr const char* TrayArgument = "--tray";

// The command the value holds for the launcher at `exePath`: "<exePath>" --tray.
std::wstring AutostartCommand(const std::wstring& exePath);

// True when `command` starts the launcher at `exePath` (its program is that path,
// letter case ignored as the file system does).
bool AutostartCommandNamesLauncher(const std::wstring& command, const std::wstring& exePath);

// What the value holds now: its text; nothing when it is missing or no text.
std::optional<std::wstring> ReadAutostart(const AutostartKeys& keys);

// True when the value is there and starts the launcher at `exePath`.
bool AutostartNamesLauncher(const AutostartKeys& keys, const std::wstring& exePath);

// The question asked before a value that starts something else is replaced, Yes
// replacing it: the command in the ANSI code page, as the launcher's boxes show it.
std::string AutostartTakeOverQuestion(const std::wstring& command);

// Makes the launcher at `exePath` start at login, or not, as `wanted` says. Wanted: a
// value of another program (or of another copy of the launcher) under the same name is
// replaced only when `confirm` says Yes to AutostartTakeOverQuestion (No leaves it as it
// is); the launcher's own is written again as AutostartCommand. Not wanted: only the
// launcher's own value goes, anything else stays. Raises gw::Error naming the key and the
// system's reason when the registry refuses.
AutostartChange ApplyAutostart(const AutostartKeys& keys, bool wanted, const std::wstring& exePath,
                               const ConfirmTakeOver& confirm);

}  // namespace gw::desktop
