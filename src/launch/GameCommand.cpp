#include "launch/GameCommand.h"

#include <iterator>

#include "settings/Settings.h"

namespace launch {

namespace {

// Indexed like the resolution list of the settings dialog, which stores the index.
constexpr const char* kWindowSizes[] = {
    " +szx 640 +szy 480",   " +szx 800 +szy 600",   " +szx 1024 +szy 768", " +szx 1152 +szy 864",
    " +szx 1280 +szy 1024", " +szx 1600 +szy 1200", " +szx 1920 +szy 1080",
};

}  // namespace

GameSettings GameSettingsOf(const CSettings& settings) {
    return {.Fullscreen = settings.Fullscreen,
            .Resolution = settings.Resolution,
            .SkipMovies = settings.SkipMovies,
            .UseOwnPath = settings.UseOwnPath,
            .OwnPath = settings.OwnPath,
            .UseCustomCmd = settings.UseCustomCmd,
            .CustomCmd = settings.CustomCmd,
            .UserName = settings.UserName,
            .UserPW = settings.UserPW};
}

GameCommand BuildGameCommand(const CMod& mod, const std::string& gameDir, const GameSettings& settings) {
    GameCommand command;
    command.Executable =
        settings.UseOwnPath && !settings.OwnPath.empty() ? settings.OwnPath : gameDir + "\\bf2.exe";

    std::string& p = command.Parameters;
    p = "+menu 1";
    p += " +modPath mods/" + mod.Folder;
    if (!settings.Fullscreen) {
        p += " +fullscreen 0";
        // Any other stored value (a hand-edited file) starts the game at its own size.
        if (settings.Resolution >= 0 && settings.Resolution < static_cast<int>(std::size(kWindowSizes)))
            p += kWindowSizes[settings.Resolution];
    }
    if (settings.SkipMovies) p += " +restart 1";
    // The game logs in with whatever name is given; an empty password is still a password.
    if (!settings.UserName.empty()) p += " +playerName " + settings.UserName + " +playerPassword " + settings.UserPW;
    if (settings.UseCustomCmd && !settings.CustomCmd.empty()) p += " " + settings.CustomCmd;

    // The game finds its own files relative to its folder, also when another exe starts it.
    command.Directory = gameDir;
    return command;
}

}  // namespace launch
