// Measures the mod scan on a large generated installation against the time it takes
// just to read the localization bytes its lookups must read (the floor), in one run.
//
//   scan_bench.exe [FOLDER]     default: %TEMP%\gw-scan-bench (generated once, kept)
//
// 256 mods; each has a title key and a description key that only the last of four
// UTF-16 files of about 300 KB holds, in its language folder ("german", the one the
// scan is given) and in "english". The scan finds both in the language folder, so it
// must read all four files of that folder once per mod. It is timed once more with
// the localization cache filled (a start after one that saw the same folders), which
// lists each folder and reads none of its files.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/LocalizationCache.h"
#include "catalogue/Mod.h"
#include "catalogue/ModScan.h"
#include "system/FileSystem.h"

#include "Installation.h"

namespace {

using namespace bench;

constexpr int kMods = 256;
constexpr int kFilesPerFolder = 4;
constexpr std::size_t kFileBytes = 300 * 1024;
constexpr char kLanguage[] = "german";
constexpr char kReadyMark[] = "ready-256x4x300k";

void Generate(const std::string& root) {
    if (gw::FileExists(root + "\\" + kReadyMark)) return;
    std::printf("generating %d mods under %s ...\n", kMods, root.c_str());
    MakeFolder(root);
    MakeFolder(root + "\\shared");
    for (int f = 1; f < kFilesPerFolder; ++f)
        WriteBytes(root + "\\shared\\" + std::to_string(f) + ".utxt", UtxtFile(f, kFileBytes, L""));
    MakeFolder(root + "\\mods");
    for (int i = 0; i < kMods; ++i) {
        std::string mod = root + "\\mods\\" + ModName(i);
        MakeFolder(mod);
        WriteBytes(mod + "\\init.con", "rem init\r\n");
        std::string key = "MODDESC_" + ModName(i);
        WriteBytes(mod + "\\Mod.desc", "<?xml version=\"1.0\"?>\r\n<mod>\r\n  <title>" + key +
                                           "_TITLE</title>\r\n"
                                           "  <version>1.0</version>\r\n  <desc>" +
                                           key + "_DESC</desc>\r\n</mod>\r\n");
        MakeFolder(mod + "\\localization");
        std::wstring wideKey(key.begin(), key.end());
        std::wstring tail;
        AppendEntry(tail, wideKey + L"_TITLE", L"Mod " + std::to_wstring(i) + L"\x2122");
        AppendEntry(tail, wideKey + L"_DESC", L"Die Beschreibung von Mod " + std::to_wstring(i));
        AppendEntry(tail, L"HUD_LAST", L"last");
        for (const char* language : {kLanguage, "english"}) {
            std::string folder = mod + "\\localization\\" + language;
            MakeFolder(folder);
            for (int f = 1; f < kFilesPerFolder; ++f)
                Link(root + "\\shared\\" + std::to_string(f) + ".utxt", folder + "\\" + std::to_string(f) + ".utxt");
            std::string last = folder + "\\" + std::to_string(kFilesPerFolder) + ".utxt";
            if (std::string(language) == kLanguage)
                WriteBytes(last, UtxtFile(100 + i, kFileBytes, tail));
            else
                Link(mod + "\\localization\\" + kLanguage + "\\" + std::to_string(kFilesPerFolder) + ".utxt", last);
        }
    }
    WriteBytes(root + "\\" + kReadyMark, "");
}

double Seconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Reads a whole file into a buffer kept from call to call: the least reading can cost.
std::size_t ReadInto(const std::string& path, std::vector<char>& buffer) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    Check(file != INVALID_HANDLE_VALUE, "open " + path);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    if (buffer.size() < static_cast<std::size_t>(size.QuadPart)) buffer.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    BOOL ok = ReadFile(file, buffer.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr);
    CloseHandle(file);
    Check(ok, "read " + path);
    return read;
}

// What the lookups must read, and nothing else: per mod, listing the language folder
// and reading every file in it once, in the order the system lists them. With
// `bufferPerMod` each mod's files are read into memory of its own, as a lookup that
// keeps nothing from one mod to the next must; otherwise one buffer serves the run.
double Floor(const std::string& modsDir, bool bufferPerMod, std::size_t& bytes) {
    bytes = 0;
    std::vector<char> buffer;
    double start = Seconds();
    for (const std::string& mod : gw::catalogue::ListModFolders(modsDir)) {
        std::string folder = modsDir + "\\" + mod + "\\localization\\" + kLanguage;
        if (bufferPerMod) std::vector<char>().swap(buffer);
        std::optional<std::vector<gw::FolderEntry>> entries = gw::ListFolder(folder + "\\*.*");
        for (const gw::FolderEntry& entry : entries.value()) {
            if (entry.Name == "." || entry.Name == "..") continue;
            bytes += ReadInto(folder + "\\" + entry.Name, buffer);
        }
    }
    return Seconds() - start;
}

// The figures mean something only when every key was found.
void CheckScan(const gw::catalogue::ModCatalogue& catalogue) {
    if (catalogue.Count() != kMods || catalogue[7].Title != "Mod 7\x99" ||
        catalogue[7].Description != "Die Beschreibung von Mod 7")
        throw std::runtime_error("the scan did not resolve the keys");
}

// The scan, with the cache in `cacheFile` (loaded and saved as a start does) unless empty.
double Scan(const std::string& modsDir, const std::string& cacheFile = std::string()) {
    gw::catalogue::ModCatalogue catalogue;
    double start = Seconds();
    std::optional<gw::catalogue::LocalizationCache> cache;
    if (!cacheFile.empty()) cache.emplace(cacheFile);
    gw::catalogue::ScanMods(
        catalogue, modsDir, kLanguage, [] { return true; }, cache ? &*cache : nullptr);
    if (cache) cache->Save();
    double elapsed = Seconds() - start;
    CheckScan(catalogue);
    return elapsed;
}

// The scan that shares the folders among `threads`.
double ScanOnThreads(const std::string& modsDir, int threads) {
    gw::catalogue::ModCatalogue catalogue;
    double start = Seconds();
    gw::catalogue::ScanModsOnThreads(catalogue, modsDir, gw::catalogue::ListModFolders(modsDir), kLanguage, true,
                                     {threads, 1});
    double elapsed = Seconds() - start;
    CheckScan(catalogue);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        std::string root = argc > 1 ? argv[1] : std::string(temp) + "gw-scan-bench";
        Generate(root);
        const std::string modsDir = root + "\\mods";

        std::size_t bytes = 0;
        Floor(modsDir, false, bytes);  // warms the file cache for both
        Scan(modsDir);
        const std::string cacheFile = root + "\\localization.cache";
        DeleteFileA(cacheFile.c_str());
        Scan(modsDir, cacheFile);
        // Rounds alternate, and each figure is the best of its rounds, so that other
        // work on the machine disturbs the comparison as little as it can.
        constexpr int kRounds = 5;
        double floor = 1e9;
        double floorPerMod = 1e9;
        double scan = 1e9;
        double cached = 1e9;
        double scanShared = 1e9;
        for (int round = 0; round < kRounds; ++round) {
            cached = std::min(cached, Scan(modsDir, cacheFile));
            floor = std::min(floor, Floor(modsDir, false, bytes));
            floorPerMod = std::min(floorPerMod, Floor(modsDir, true, bytes));
            scan = std::min(scan, Scan(modsDir));
            scanShared = std::min(scanShared, ScanOnThreads(modsDir, 2));
        }
        std::printf("mods: %d, files per language folder: %d of %zu KB, bytes read per scan: %.1f MB\n", kMods,
                    kFilesPerFolder, kFileBytes / 1024, static_cast<double>(bytes) / (1024.0 * 1024.0));
        std::printf("floor, reading those bytes into one buffer, best of %d: %.1f ms\n", kRounds, floor * 1000);
        std::printf("floor, reading them into a buffer per mod, best of %d: %.1f ms\n", kRounds, floorPerMod * 1000);
        std::printf("scan (ScanMods with its lookups), best of %d: %.1f ms\n", kRounds, scan * 1000);
        std::printf("scan with the localization cache filled, best of %d: %.1f ms\n", kRounds, cached * 1000);
        std::printf("scan sharing the folders between two threads (ScanModsOnThreads), best of %d: %.1f ms\n", kRounds,
                    scanShared * 1000);
        std::printf("ratio scan / floor: %.2f (goal: at most 1.5); against the per-mod floor: %.2f\n", scan / floor,
                    scan / floorPerMod);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scan_bench: %s\n", e.what());
        return 1;
    }
}
