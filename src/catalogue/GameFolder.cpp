#include "catalogue/GameFolder.h"

GameInstall GameInFolder(std::string folder, GameSource source) {
    // "C:\" stays whole: "C:" alone would mean the current folder of drive C.
    while (folder.size() > 1 && folder.back() == '\\' && !(folder.size() == 3 && folder[1] == ':')) folder.pop_back();
    GameInstall game;
    game.Found = true;
    game.Source = source;
    game.ModsDir = folder + "\\mods";
    game.GameDir = folder;
    game.Language = DefaultGameLanguage;
    return game;
}

bool HoldsGame(const std::string& folder, const PathProbe& fileExists) {
    if (folder.empty()) return false;
    return fileExists(GameInFolder(folder, GameSource::None).GameDir + "\\bf2.exe");
}

GameInstall ChooseGame(const GameInstall& registry, const std::function<std::string()>& gameDirSetting,
                       const std::string& exeFolder, const PathProbe& fileExists, const PathProbe& folderExists) {
    if (registry.Found && !registry.GameDir.empty()) return registry;
    if (const std::string setting = gameDirSetting(); HoldsGame(setting, fileExists))
        return GameInFolder(setting, GameSource::Setting);
    if (HoldsGame(exeFolder, fileExists)) {
        GameInstall beside = GameInFolder(exeFolder, GameSource::LauncherFolder);
        if (folderExists(beside.ModsDir)) return beside;
    }
    return GameInstall{};
}
