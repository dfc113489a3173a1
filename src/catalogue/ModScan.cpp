#include "catalogue/ModScan.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>

#include "catalogue/Localization.h"
#include "catalogue/LocalizationCache.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/Phases.h"
#include "system/Registry.h"
#include "text/TextOps.h"

namespace gw::catalogue {

namespace {

// Where Battlefield 2 registers itself, from the root of HKEY_LOCAL_MACHINE.
constexpr const char* kGameKey = "\\SOFTWARE\\Electronic Arts\\EA Games\\Battlefield 2";

// The order the player's locale gives names, letter case ignored.
int CompareNames(const std::string& a, const std::string& b) {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
}

bool IsListedFolder(const gw::FolderEntry& entry) {
    if (!entry.IsFolder() || entry.Name == "." || entry.Name == "..") return false;
    return (entry.Attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

// One folder's part of a scan: the mod it gave (none or one, in a catalogue of its
// own), its problem, or the error that ends the scan there.
struct FolderScan {
    ModCatalogue Found;
    std::optional<ModProblem> Problem;
    std::exception_ptr Error;
};

// The folders of a scan that its threads share: each takes the next one not yet
// taken, until none is left, an error has ended the scan, or a stop was requested.
class SharedScan {
public:
    SharedScan(const std::vector<std::string>& folders, const std::string& modsDir, const std::string& language,
               bool searchInsideUtxt, std::stop_token stop, LocalizationCache* cache)
        : folders_(folders),
          modsDir_(modsDir),
          language_(language),
          search_([searchInsideUtxt] { return searchInsideUtxt; }),
          stop_(std::move(stop)),
          cache_(cache),
          scans_(folders.size()) {}

    void Run() {
        SearchBuffers buffers;  // this thread's, for all its folders
        for (std::size_t i = next_++; i < folders_.size() && !failed_ && !stop_.stop_requested(); i = next_++) {
            FolderScan& scan = scans_[i];
            try {
                // A mod is a folder that holds the game's start script init.con; a
                // folder of that name does not count.
                if (!gw::FileExists(modsDir_ + "\\" + folders_[i] + "\\init.con")) continue;
                scan.Problem = ReadModDesc(scan.Found, language_, folders_[i], modsDir_, search_, cache_, &buffers);
            } catch (...) {
                scan.Error = std::current_exception();
                failed_ = true;
            }
        }
    }

    // Appends the folders' mods in their order and gives their problems; raises the
    // first folder's error, after the mods before it. Only once every thread has left
    // Run.
    std::vector<ModProblem> Join(ModCatalogue& catalogue) {
        if (stop_.stop_requested()) return {};
        std::vector<ModProblem> problems;
        for (FolderScan& scan : scans_) {
            for (const Mod& mod : scan.Found) catalogue.Add(mod);
            if (scan.Error) std::rethrow_exception(scan.Error);
            if (scan.Problem) problems.push_back(std::move(*scan.Problem));
        }
        return problems;
    }

private:
    const std::vector<std::string>& folders_;
    const std::string& modsDir_;
    const std::string& language_;
    const LocalizedSearchSwitch search_;
    const std::stop_token stop_;
    LocalizationCache* const cache_;  // none: every folder is read
    std::vector<FolderScan> scans_;
    std::atomic<std::size_t> next_ = 0;
    // Set by the folder whose error ends the scan: the folders after it are not read
    // (one taken before may still be, and is dropped).
    std::atomic<bool> failed_ = false;
};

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
    // Names the locale takes for one ("strasse", "straße") are two folders unless
    // SameModFolder says they are one: among them the same folders come together.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = CompareNames(a, b);
        return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && text::Upper(a) < text::Upper(b));
    });
    names.erase(std::unique(names.begin(), names.end(), SameModFolder), names.end());
    return names;
}

int FindModFolder(const ModCatalogue& catalogue, const std::string& folder) {
    for (int i = 0; i < catalogue.Count(); ++i)
        if (SameModFolder(catalogue[i].Folder, folder)) return i;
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
    SearchBuffers buffers;
    // A mod is a folder that holds the game's start script init.con; a folder of
    // that name does not count.
    for (const std::string& folder : ListModFolders(modsDir)) {
        if (!gw::FileExists(modsDir + "\\" + folder + "\\init.con")) continue;
        if (std::optional<ModProblem> problem = ReadModDesc(catalogue, language, folder, modsDir, searchInsideUtxt,
                                                            cache, &buffers))
            problems.push_back(std::move(*problem));
    }
    return problems;
}

std::vector<ModProblem> ScanModsOnThreads(ModCatalogue& catalogue, const std::string& modsDir,
                                          const std::vector<std::string>& folders, const std::string& language,
                                          bool searchInsideUtxt, const ScanThreads& threads, std::stop_token stop,
                                          LocalizationCache* cache) {
    SharedScan scan(folders, modsDir, language, searchInsideUtxt, std::move(stop), cache);
    const std::size_t wanted = std::clamp<std::size_t>(
        folders.size() / std::max<std::size_t>(threads.FoldersPerThread, 1), 1,
        static_cast<std::size_t>(std::max(threads.MaxThreads, 1)));
    {
        // The helpers are joined before the folders' results are: a helper that
        // cannot be started leaves its share to the others.
        std::vector<std::jthread> helpers;
        try {
            while (helpers.size() + 1 < wanted) helpers.emplace_back([&scan] { scan.Run(); });
        } catch (const std::system_error&) {
        }
        scan.Run();
    }
    return scan.Join(catalogue);
}

ModScanThread::ModScanThread(std::string modsDir, std::vector<std::string> folders, std::string language,
                             bool searchInsideUtxt, const ScanThreads& threads, std::string cacheFile)
    : worker_([this, modsDir = std::move(modsDir), folders = std::move(folders), language = std::move(language),
               searchInsideUtxt, threads, cacheFile = std::move(cacheFile)](std::stop_token stop) {
          gw::PhaseScope phase("scan");
          try {
              LocalizationCache cache(cacheFile);
              problems_ = ScanModsOnThreads(found_, modsDir, folders, language, searchInsideUtxt, threads, stop,
                                            &cache);
              // Written here, off the window's thread; a cache that cannot be written
              // changes nothing.
              if (!stop.stop_requested()) cache.Save();
          } catch (...) {
              error_ = std::current_exception();
          }
      }) {}

std::vector<ModProblem> ModScanThread::Wait(ModCatalogue& catalogue) {
    if (worker_.joinable()) worker_.join();
    for (const Mod& mod : found_) catalogue.Add(mod);
    found_ = ModCatalogue();
    if (std::exception_ptr error = std::exchange(error_, nullptr)) std::rethrow_exception(error);
    return std::exchange(problems_, {});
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
        if (!SameModFolder(listed, folder)) continue;
        const std::string path = modsDir + "\\" + listed;
        if (gw::FileExists(path + "\\init.con") && gw::FileExists(path + "\\Mod.desc")) return listed;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace gw::catalogue
