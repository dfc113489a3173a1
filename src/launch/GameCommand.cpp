#include "launch/GameCommand.h"

#include "system/Error.h"

namespace gw::launch {

std::string ModFolderProblem(const std::string& folder) {
    for (unsigned char c : folder)
        // No second byte of a double-byte character is a blank or "+".
        if (c <= ' ' || c == '+')
            return "The mod folder \"" + folder +
                   "\" cannot be used: the game cannot take a folder name with a blank or a \"+\" on its command "
                   "line. Rename the folder to play it";
    return {};
}

std::string OwnPathProblem(const std::string& path) {
    if (path.size() <= LongestProgramPath) return {};
    return "The own executable's path is " + std::to_string(path.size()) +
           " characters long, and Windows starts no program from a path longer than " +
           std::to_string(LongestProgramPath) + " characters. Choose one with a shorter path in the settings";
}

GameCommand BuildGameCommand(const catalogue::Mod& mod, const std::string& gameDir,
                             const settings::SettingsValues& settings) {
    if (std::string problem = ModFolderProblem(mod.Folder); !problem.empty()) throw gw::Error(problem);
    GameCommand command;
    const bool ownPath = settings.UseOwnPath && !settings.OwnPath.empty();
    if (std::string problem = ownPath ? OwnPathProblem(settings.OwnPath) : ""; !problem.empty())
        throw gw::Error(problem);
    command.Executable = ownPath ? settings.OwnPath : gameDir + "\\bf2.exe";

    std::string& p = command.Parameters;
    p = "+menu 1";
    p += " +modPath mods/" + mod.Folder;
    if (!settings.Fullscreen) {
        p += " +fullscreen 0";
        // Any other stored value (a hand-edited file) starts the game at its own size.
        if (std::optional<settings::WindowSize> size = settings::WindowSizeOf(settings.Resolution))
            p += " +szx " + std::to_string(size->Width) + " +szy " + std::to_string(size->Height);
    }
    if (settings.SkipMovies) p += " +restart 1";
    // The game logs in with whatever name is given; an empty password is still a password.
    if (!settings.UserName.empty()) p += " +playerName " + settings.UserName + " +playerPassword " + settings.UserPW;
    if (settings.UseCustomCmd && !settings.CustomCmd.empty()) p += " " + settings.CustomCmd;

    // The game finds its own files relative to its folder, also when another exe starts it.
    command.Directory = gameDir;
    return command;
}

}  // namespace gw::launch
