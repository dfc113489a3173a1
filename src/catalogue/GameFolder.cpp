#include "catalogue/GameFolder.h"

#include <algorithm>
#include <vector>

namespace gw::catalogue {

GameInstall GameInFolder(std::string folder, GameSource source, std::string language) {
    // "C:\" stays whole: "C:" alone would mean the current folder of drive C.
    while (folder.size() > 1 && folder.back() == '\\' && !(folder.size() == 3 && folder[1] == ':')) folder.pop_back();
    GameInstall game;
    game.Found = true;
    game.Source = source;
    game.ModsDir = folder + "\\mods";
    game.GameDir = folder;
    game.Language = std::move(language);
    return game;
}

std::string GameLanguage(const GameInstall& registry) {
    return registry.Language.empty() ? std::string(DefaultGameLanguage) : registry.Language;
}

bool HoldsGame(const std::string& folder, const PathProbe& fileExists) {
    if (folder.empty()) return false;
    return fileExists(GameInFolder(folder, GameSource::None).GameDir + "\\bf2.exe");
}

bool HoldsGameAndMods(const std::string& folder, const PathProbe& fileExists, const PathProbe& folderExists) {
    return HoldsGame(folder, fileExists) && folderExists(GameInFolder(folder, GameSource::None).ModsDir);
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path that names its place without the current folder: "C:..." or "\...".
bool IsFullPath(const std::string& path) {
    return (path.size() >= 2 && path[1] == ':') || (!path.empty() && IsSeparator(path[0]));
}

}  // namespace

std::string ResolveGameDir(const std::string& setting, const std::string& exeFolder) {
    if (setting.empty() || IsFullPath(setting)) return setting;
    std::string base = exeFolder;
    while (!base.empty() && IsSeparator(base.back())) base.pop_back();
    if (base.empty()) return setting;
    // The base's own steps stay as they are; only the setting's are resolved, and a
    // ".." never climbs above the drive (or share) the launcher lies on.
    std::vector<std::string> steps;
    std::size_t start = 0;
    while (start <= setting.size()) {
        std::size_t end = start;
        while (end < setting.size() && !IsSeparator(setting[end])) ++end;
        steps.push_back(setting.substr(start, end - start));
        start = end + 1;
    }
    std::string path = base;
    for (const std::string& step : steps) {
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            const std::size_t slash = path.find_last_of('\\');
            // "C:" or "\\server\share" stay: nothing lies above them.
            const bool root = slash == std::string::npos || (path.size() == 2 && path[1] == ':') ||
                              (path.rfind("\\\\", 0) == 0 && std::count(path.begin(), path.end(), '\\') <= 3);
            if (!root) path.erase(slash);
            continue;
        }
        path += "\\" + step;
    }
    // "C:" alone would be the current folder of drive C.
    if (path.size() == 2 && path[1] == ':') path += "\\";
    return path;
}

GameInstall ChooseGame(const GameInstall& registry, const std::function<std::string()>& gameDirSetting,
                       const std::string& exeFolder, const PathProbe& fileExists, const PathProbe& folderExists) {
    const std::string language = GameLanguage(registry);
    // A key left behind by an uninstaller, or naming a game that has been moved, gives
    // way to the other rules.
    const bool registryNamesFolder = registry.Found && !registry.GameDir.empty();
    if (registryNamesFolder && HoldsGame(registry.GameDir, fileExists)) {
        GameInstall game = registry;
        game.Language = language;
        return game;
    }
    const std::string setting = ResolveGameDir(gameDirSetting(), exeFolder);
    if (HoldsGameAndMods(setting, fileExists, folderExists))
        return GameInFolder(setting, GameSource::Setting, language);
    if (HoldsGameAndMods(exeFolder, fileExists, folderExists))
        return GameInFolder(exeFolder, GameSource::LauncherFolder, language);
    GameInstall none;
    none.Language = language;
    if (!setting.empty() && !HoldsGame(setting, fileExists))
        none.LostFolder = GameInFolder(setting, GameSource::None).GameDir;
    else if (registryNamesFolder)
        none.LostFolder = GameInFolder(registry.GameDir, GameSource::None).GameDir;
    return none;
}

}  // namespace gw::catalogue
