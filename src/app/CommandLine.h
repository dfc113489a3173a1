#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "servers/JoinLink.h"

namespace gw::app {

// The words of a command line as Windows programs split it: the program's name first
// (up to the next quote when it starts with one, else up to the first blank), then
// words separated by blanks and tabs, where quotes group blanks into a word and are
// dropped, "" inside quotes stands for one quote, 2n backslashes before a quote give n
// backslashes (the quote then groups), 2n+1 give n and a literal quote, and other
// backslashes stay as they are. In a double-byte code page (`codePage`, the system's
// by default) the second byte of a character is never taken for a quote, blank or
// backslash.
std::vector<std::string> SplitCommandLine(std::string_view line, UINT codePage = CP_ACP);

// What the launcher was asked to do by its arguments (the words after the program).
struct LaunchRequest {
    enum class Kind {
        ShowWindow,  // no arguments: the main window, as always
        StartMod,    // --mod <folder>: start that mod and end
        Join,        // --join <address> [--mod <folder>] [--password <text>], or a bf2:// link
        Help,        // --help, -h or /?: the usage box, then end
        Usage,       // anything else: the usage box, then end with ExitUsage
    };
    Kind What = Kind::ShowWindow;
    std::string ModFolder;          // for StartMod
    std::string Problem;            // for Usage: the word that was not understood, or what is missing
    servers::JoinArguments Join{};  // for Join
    // For ShowWindow: the mod to select and the one the list shows in its first row
    // (--select <folder>, --first <folder>, in any order), as a launcher restarting
    // after the settings' OK hands them to its successor; empty for none.
    std::string SelectFolder{};
    std::string FirstFolder{};
    // For ShowWindow: --tray, which starts in the notification area without the
    // window when the launcher stays there (the settings' Alerts option); with the
    // option off it is a plain start. In any order with the two above.
    bool Tray = false;

    bool operator==(const LaunchRequest&) const = default;
};

// The switch that starts the launcher in the notification area, as the entry that
// starts it when the player logs in names it.
inline constexpr const char* TrayOption = "--tray";

LaunchRequest ParseArguments(const std::vector<std::string>& arguments);

// The arguments that ask the next launcher for the same view of the list (the
// selected mod's folder and the first row's, each left out when empty), to be read by
// ParseArguments: each folder in quotes, which no folder name holds.
std::string ViewArguments(const std::string& selectFolder, const std::string& firstFolder);

// The usage box's text; `problem` (when not empty) comes first on a line of its own.
std::string UsageText(const std::string& problem);

// The process's exit codes.
enum ExitCode : int {
    ExitOk = 0,              // the window was closed, or the mod's game was started
    ExitModNotFound = 1,     // no game, no such mod (or the server's is not installed), or the mods could not be read
    ExitUsage = 2,           // the command line was not understood
    ExitStartFailed = 3,     // the system could not start the game's program
    ExitServerNotFound = 4,  // neither the list nor the server itself told the server's mod
    ExitJoinDeclined = 5,    // the player answered No to joining a server whose map or game version does not fit
};

}  // namespace gw::app
