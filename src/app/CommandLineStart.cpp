#include "app/CommandLineStart.h"

#include <optional>

#include "app/CommandLine.h"
#include "app/GameChoice.h"
#include "catalogue/ModScan.h"
#include "launch/GameCommand.h"
#include "launch/GameStart.h"
#include "settings/Settings.h"
#include "system/Error.h"
#include "window/Application.h"

namespace gw::app {

int StartModFromCommandLine(const std::string& folder) {
    gw::Application& application = gw::Application::Get();
    catalogue::GameInstall game;
    std::string listedFolder;
    try {
        game = LocateGame();
        if (!game.Found)
            throw gw::Error(gw::FormatMessageText(
                "The mod \"%s\" cannot be started: Battlefield 2 was not found. The registry names no folder "
                "with bf2.exe, the GameDir setting in \"%s\" names none with bf2.exe and a mods folder, and \"%s\" "
                "holds no bf2.exe and mods folder. Start Gatewright.exe without arguments to choose the game's folder",
                {folder, settings::SettingsFilePath(), LauncherFolder()}));
        // Only this mod's folder is looked at: a broken neighbour costs nothing here,
        // and the game needs no more of the mod than its folder's name.
        const std::optional<std::string> listed = catalogue::FindListedMod(game.ModsDir, folder);
        if (!listed)
            throw gw::Error(gw::FormatMessageText("The mod \"%s\" was not found in \"%s\"", {folder, game.ModsDir}));
        listedFolder = *listed;
        if (std::string problem = launch::ModFolderProblem(listedFolder); !problem.empty()) throw gw::Error(problem);
        // The saved settings, read before the start so that a settings file that cannot
        // be made is told as such.
        settings::GetSettings();
    } catch (...) {
        application.ShowException(std::current_exception());
        return ExitModNotFound;
    }
    try {
        launch::StartGame(catalogue::Mod("", listedFolder, "", "", ""), game.GameDir);
    } catch (...) {
        application.ShowException(std::current_exception());
        return ExitStartFailed;
    }
    return ExitOk;
}

}  // namespace gw::app
