#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Mod.h"

namespace gw::catalogue {

class LocalizationCache;
struct SearchBuffers;

// Which rule found the game (see ChooseGame).
enum class GameSource { None, Registry, Setting, LauncherFolder, Chosen };

// Where the game is installed.
struct GameInstall {
    bool Found = false;    // false when no game was found
    std::string ModsDir;   // the game's folder + "\mods"
    std::string GameDir;   // the game's folder (InstallDir for the registry's game)
    std::string Language;  // e.g. "english"
    GameSource Source = GameSource::None;
    // Only when no game was found: the folder the registry or the GameDir setting
    // names that no longer holds bf2.exe (the game was moved or removed); else empty.
    std::string LostFolder{};
};

// Whether titles and descriptions that name a localized text are looked up in the
// mod's localization files (the SearchInsideUTXT setting). The scan asks only when a
// mod names such a text, so a caller that reads the switch from the settings file
// reads that file no earlier than the first mod that needs it.
using LocalizedSearchSwitch = std::function<bool()>;

// Reads "InstallDir" and "Language" from the game's key in the 32-bit registry view,
// read-only (Source Registry). A missing key gives Found = false and empty texts; a
// value that is not a string raises "Invalid data type for '%s'".
GameInstall FindGame();

// A mod that could not be read whole: its folder, the reason (the error's message),
// and whether it is listed all the same, with its localization keys for texts.
struct ModProblem {
    std::string Folder;
    std::string Reason;
    bool Listed = false;

    bool operator==(const ModProblem&) const = default;
};

// Lists the mods folder and appends one record per mod folder (a sub-folder holding
// a file init.con and a Mod.desc), in sorted folder order. Raises when the mods
// folder does not exist or cannot be listed. A mod whose files cannot be read costs
// only itself (see ReadModDesc): the scan goes on, and the result names each such
// mod, in the order of the scan. The localized texts come through `cache` when one is
// given (see FindLocalizedTexts); the results are the same without it.
std::vector<ModProblem> ScanMods(ModCatalogue& catalogue, const std::string& modsDir, const std::string& language,
                                 const LocalizedSearchSwitch& searchInsideUtxt, LocalizationCache* cache = nullptr);

// How a scan shares the reading of its mods among threads: one thread for every
// `FoldersPerThread` folders listed (at least one, at most `MaxThreads`), the calling
// thread among them.
struct ScanThreads {
    int MaxThreads = 1;
    std::size_t FoldersPerThread = 1;
};

// ScanMods over `folders`, the mods folder's listing (ListModFolders) made before,
// with the search switch already read, the mods read by up to `threads.MaxThreads`
// threads at once, each taking the next folder not yet taken. Every folder's mod and
// problem are kept apart and joined in folder order, so the catalogue, the problems
// and the error are exactly those of ScanMods: an error ends the scan at its folder,
// with the mods before it appended. Once `stop` is requested no further mod is read,
// and what was read is not appended. `cache` as for ScanMods; its look-ups are safe
// from several threads.
std::vector<ModProblem> ScanModsOnThreads(ModCatalogue& catalogue, const std::string& modsDir,
                                          const std::vector<std::string>& folders, const std::string& language,
                                          bool searchInsideUtxt, const ScanThreads& threads, std::stop_token stop = {},
                                          LocalizationCache* cache = nullptr);

// A scan of the mods (ScanModsOnThreads) on a worker thread of its own, started by
// the constructor, so that the caller does other work meanwhile. The worker touches
// nothing but the mods' files: the search switch comes as a value, and what it found
// waits for Wait. The worker keeps the localization cache in `cacheFile` (none when
// empty): it reads it at the first look-up and writes it once the scan has ended. The
// destructor asks the scan to stop and waits for the worker.
class ModScanThread {
public:
    // Raises std::system_error when no thread can be started.
    ModScanThread(std::string modsDir, std::vector<std::string> folders, std::string language, bool searchInsideUtxt,
                  const ScanThreads& threads, std::string cacheFile = std::string());
    ModScanThread(const ModScanThread&) = delete;
    ModScanThread& operator=(const ModScanThread&) = delete;
    ~ModScanThread() = default;

    // Waits for the scan to end, appends its mods to `catalogue` and gives its
    // problems, or raises what the scan raised (after appending the mods before it),
    // as ScanMods does. Once: a second call finds nothing.
    std::vector<ModProblem> Wait(ModCatalogue& catalogue);

private:
    ModCatalogue found_;
    std::vector<ModProblem> problems_;
    std::exception_ptr error_;
    std::jthread worker_;  // last: it fills the fields above, which exist before it starts
};

// The warning that tells the player which mods could not be read: "Some mods could
// not be read:", then one line "<folder>: <reason>" per mod, " (shown without its
// localized texts)" added for a listed one; at most MaxProblemLines of them, then
// "and N more". Empty for no problems.
std::string ModProblemsText(const std::vector<ModProblem>& problems);
inline constexpr std::size_t MaxProblemLines = 10;

// The listed name of the mod in `folder` of `modsDir` (compared by SameModFolder),
// looking at that folder alone: it must be listed by
// ListModFolders and hold the files init.con and Mod.desc. No mod's files are opened.
// Nothing when there is no such mod; raises as ListModFolders.
std::optional<std::string> FindListedMod(const std::string& modsDir, const std::string& folder);

// The names of the sub-folders of `modsDir` that may be mods: without "." and "..",
// without hidden or system folders, sorted by SortFolderNames. Raises a gw::Error
// naming the folder when `modsDir` is not an existing folder.
std::vector<std::string> ListModFolders(const std::string& modsDir);

// The index of the mod in `folder`, compared by SameModFolder; -1 when no listed mod
// has that folder.
int FindModFolder(const ModCatalogue& catalogue, const std::string& folder);

// Sorts ascending the way the player's locale orders names, ignoring letter case;
// of names that are the same folder (SameModFolder) only the first (in the given
// order) is kept.
std::vector<std::string> SortFolderNames(std::vector<std::string> names);

// Reads modsDir\folder\Mod.desc (its first MaxModDescBytes) and appends its record,
// titled by the folder's name when the file gives no title; nothing when there is no
// such file. A Mod.desc that exists but cannot be read appends nothing; a localization file
// that cannot be read leaves the mod its keys (as when no text is found) and the record
// is appended. Either gives the problem ("Cannot open file "%s". %s"); nothing when the
// mod was read whole. `cache` as for ScanMods, `buffers` as for FindLocalizedTexts.
std::optional<ModProblem> ReadModDesc(ModCatalogue& catalogue, const std::string& language, const std::string& folder,
                                      const std::string& modsDir, const LocalizedSearchSwitch& searchInsideUtxt,
                                      LocalizationCache* cache = nullptr, SearchBuffers* buffers = nullptr);

}  // namespace gw::catalogue
