#include "catalogue/ModScan.h"

#include <windows.h>

#include <algorithm>

#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/Registry.h"

namespace gw::catalogue {

namespace {

// Where Battlefield 2 registers itself, from the root of HKEY_LOCAL_MACHINE.
constexpr const char* kGameKey = "\\SOFTWARE\\Electronic Arts\\EA Games\\Battlefield 2";

int CompareNames(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
}

bool IsListedFolder(const gw::FolderEntry& entry) {
    if (!entry.IsFolder() || entry.Name == "." || entry.Name == "..") return false;
    return (entry.Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

}  // namespace

GameInstall FindGame() {
    gw::RegistryKey key(HKEY_LOCAL_MACHINE, kGameKey);
    GameInstall game;
    if (!key.IsOpen()) return game;
    game.Found = true;
    game.Source = GameSource::Registry;
    game.ModsDir = key.ReadString("InstallDir") + "\\mods";
    game.GameDir = key.ReadString("InstallDir");
    game.Language = key.ReadString("Language");
    return game;
}

std::vector<std::string> SortFolderNames(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareNames(a, b) == CSTR_LESS_THAN; });
    auto equal = [](const std::string& a, const std::string& b) { return CompareNames(a, b) == CSTR_EQUAL; };
    names.erase(std::unique(names.begin(), names.end(), equal), names.end());
    return names;
}

int FindModFolder(const ModCatalogue& catalogue, const std::string& folder) {
    for (int i = 0; i < catalogue.Count(); ++i)
        if (CompareNames(catalogue[i].Folder, folder) == CSTR_EQUAL) return i;
    return -1;
}

std::vector<std::string> ListModFolders(const std::string& modsDir) {
    if (!gw::DirectoryExists(modsDir))
        throw gw::Error(gw::FormatMessageText("The Battlefield 2 mods folder \"%s\" was not found", {modsDir}));
    std::optional<std::vector<gw::FolderEntry>> entries = gw::ListFolder(modsDir + "\\*");
    if (!entries) {
        DWORD reason = GetLastError();
        throw gw::Error(
            gw::FormatMessageText("Cannot read the mods folder \"%s\". %s", {modsDir, gw::SystemErrorText(reason)}));
    }
    std::vector<std::string> names;
    for (const gw::FolderEntry& entry : *entries)
        if (IsListedFolder(entry)) names.push_back(entry.Name);
    return SortFolderNames(std::move(names));
}

std::vector<ModProblem> ScanMods(ModCatalogue& catalogue, const std::string& modsDir, const std::string& language,
                                 const LocalizedSearchSwitch& searchInsideUtxt, LocalizationCache* cache) {
    std::vector<ModProblem> problems;
    // A mod is a folder that holds the game's start script init.con; a folder of
    // that name does not count.
    for (const std::string& folder : ListModFolders(modsDir)) {
        if (!gw::FileExists(modsDir + "\\" + folder + "\\init.con")) continue;
        if (std::optional<ModProblem> problem = ReadModDesc(catalogue, language, folder, modsDir, searchInsideUtxt,
                                                            cache))
            problems.push_back(std::move(*problem));
    }
    return problems;
}

std::string ModProblemsText(const std::vector<ModProblem>& problems) {
    if (problems.empty()) return std::string();
    std::string text = "Some mods could not be read:";
    for (std::size_t i = 0; i < problems.size() && i < MaxProblemLines; ++i) {
        text += "\n" + problems[i].Folder + ": " + problems[i].Reason;
        if (problems[i].Listed) text += " (shown without its localized texts)";
    }
    if (problems.size() > MaxProblemLines)
        text += "\nand " + std::to_string(problems.size() - MaxProblemLines) + " more";
    return text;
}

std::optional<std::string> FindListedMod(const std::string& modsDir, const std::string& folder) {
    // The mods folder's own listing names no file inside a mod.
    for (const std::string& listed : ListModFolders(modsDir)) {
        if (CompareNames(listed, folder) != CSTR_EQUAL) continue;
        const std::string path = modsDir + "\\" + listed;
        if (gw::FileExists(path + "\\init.con") && gw::FileExists(path + "\\Mod.desc")) return listed;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace gw::catalogue
