/*
 * Finds the folder Battlefield 2 is in, and asks the player when no rule finds it. LocateGame only
 * looks; AskForGameFolder repeats the question and the folder chooser until AcceptChosenGameFolder
 * takes a folder or the player says No. An accepted folder is stored as the GameDir setting, which
 * is one of the places LocateGame looks in afterwards.
 */
#include "app/GameChoice.h"

#include "settings/Settings.h"
#include "system/FileSystem.h"
#include "system/Process.h"
#include "window/Application.h"
#include "window/FolderDialog.h"

namespace gw::app {

std::string LauncherFolder() {
    const std::string exe = gw::ExePath();
    const std::size_t slash = exe.find_last_of('\\');
    // C:\Games\Gatewright.exe gives C:\Games, and an exe in a drive's root gives C: alone. A path
    // without a backslash gives an empty text.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

catalogue::GameInstall LocateGame() {
    return catalogue::ChooseGame(
        catalogue::FindGame(), [] { return settings::GetSettings().ReadGameDir(); }, LauncherFolder(), gw::FileExists,
        gw::DirectoryExists);
}

std::optional<catalogue::GameInstall> AcceptChosenGameFolder(const std::string& folder, const std::string& language,
                                                             settings::Settings& settings,
                                                             const catalogue::PathProbe& fileExists,
                                                             const catalogue::PathProbe& folderExists) {
    if (!catalogue::HoldsGameAndMods(folder, fileExists, folderExists)) return std::nullopt;
    catalogue::GameInstall game = catalogue::GameInFolder(folder, catalogue::GameSource::Chosen, language);
    // Stores the folder as GameInFolder holds it, not the text passed in. When the write raises,
    // the caller gets no game.
    settings.WriteGameDir(game.GameDir);
    return game;
}

std::string ChosenFolderProblem(const std::string& folder, const catalogue::PathProbe& fileExists) {
    // Counts on a folder that AcceptChosenGameFolder has refused: if bf2.exe is there, the mods
    // folder must be what is missing.
    const std::string what = catalogue::HoldsGame(folder, fileExists) ? "bf2.exe but no mods folder" : "no bf2.exe";
    return "\"" + folder + "\" holds " + what +
           ". Choose the folder Battlefield 2 is installed in: the one with bf2.exe and the mods folder";
}

std::string GameFolderQuestion(const catalogue::GameInstall& notFound) {
    // A folder that was lost is the whole reason: the rules that found nothing else
    // need no telling then.
    const std::string why =
        notFound.LostFolder.empty()
            ? "Battlefield 2 was not found: the registry names no game folder, and none is set in the settings or lies "
              "beside Gatewright.exe."
            : "Battlefield 2 is no longer in \"" + notFound.LostFolder + "\" (no bf2.exe there).";
    return why + "\n\nDo you want to choose the folder Battlefield 2 is installed in?";
}

catalogue::GameInstall AskForGameFolder(const catalogue::GameInstall& notFound) {
    gw::Application& application = gw::Application::Get();
    // The chooser opens at the launcher's folder, often inside or beside the game's,
    // and then where the player last looked.
    std::string start = LauncherFolder();
    for (;;) {
        const int answer = application.ShowMessageBox(GameFolderQuestion(notFound), application.Title,
                                                      MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) return catalogue::GameInstall{};
        const std::optional<std::string> folder = gw::ChooseFolder(
            nullptr, "Choose the folder Battlefield 2 is installed in (the one with bf2.exe):", start);
        // Cancelling the chooser leads back to the question, so No is the one answer that leaves
        // without a game.
        if (!folder) continue;
        // The language found by the failed search is carried over to the chosen game.
        if (std::optional<catalogue::GameInstall> game = AcceptChosenGameFolder(
                *folder, notFound.Language, settings::GetSettings(), gw::FileExists, gw::DirectoryExists))
            return *game;
        application.ShowMessageBox(ChosenFolderProblem(*folder, gw::FileExists) + ".", application.Title,
                                   MB_OK | MB_ICONWARNING);
        start = *folder;
    }
}

}  // namespace gw::app
