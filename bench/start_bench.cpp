// Measures the launcher's start-up against a bare window of the same size, in one
// run and alternating: the time from CreateProcess to a visible top-level window of
// the new process, and its working set at that moment. Then it starts both a few
// times more, alternating, with GATEWRIGHT_PHASES set, and prints the median of each
// phase of the launcher beside the same phase of the bare window.
//
//   start_bench.exe LAUNCHER BARE_WINDOW [--rounds N] [--phase-rounds N] [--folder F] [--players on|off]
//
// The installations (generated once under F, default %TEMP%\gw-start-bench, kept):
// a game without mods; 30 mods and 256 mods, each mod with a
// title and a description key and a localization folder in the game's language
// ("german") and in "english" of three UTF-16 files (1 MB and 512 KB of game texts,
// then 64 KB of the mod's own, which holds the keys near its end). The launcher runs
// as a copy beside a settings.ini with the update check off. The game's registry key
// is switched before each start and put back as it was at the end.
//
// The players' line is on (--players off turns it off): the settings point the server
// list at a local one in this process, of 1,000 servers of the installed mods, which a
// start reads once its window is painted; nothing leaves the machine. A timed start is
// ended as soon as its window shows, before that; so at the end one start more (of the
// 30 mods) is left running until the list is asked, and the time from its visible
// window to the request is printed.
//
// Each installation with mods is timed twice: a first start, its localization cache
// deleted before each round, and a warm start, the cache as the start before left it.
// Each has a LOCALAPPDATA of its own under F\local, so the player's cache is never touched.
// The local server list, a test's stand-in; it brings Winsock's headers first.
#include "../tests/unit/servers/FakeServers.h"

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Installation.h"

namespace {

using namespace bench;

constexpr char kLanguage[] = "german";
constexpr char kReadyMark[] = "ready-v2";  // v2: the games hold a stand-in bf2.exe
constexpr char kGameKey[] = "SOFTWARE\\Electronic Arts\\EA Games\\Battlefield 2";
constexpr REGSAM kView = KEY_WOW64_32KEY;

std::string ReadText(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string text(1 << 16, '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

void MakeGame(const std::string& root, const std::string& game, int mods) {
    const std::string install = root + "\\" + game;
    MakeFolder(install);
    // The registry's folder counts only with the game's program in it; without one the
    // launcher would ask for the folder, and the benchmark would time that box.
    WriteBytes(install + "\\bf2.exe", "");
    MakeFolder(install + "\\mods");
    for (int i = 0; i < mods; ++i) {
        const std::string mod = install + "\\mods\\" + ModName(i);
        MakeFolder(mod);
        WriteBytes(mod + "\\init.con", "rem init\r\n");
        const std::string key = "MODDESC_" + ModName(i);
        WriteBytes(mod + "\\Mod.desc", "<?xml version=\"1.0\"?>\r\n<mod>\r\n  <title>" + key +
                                           "_TITLE</title>\r\n"
                                           "  <version>1.0</version>\r\n  <desc>" +
                                           key +
                                           "_DESC</desc>\r\n"
                                           "  <url>http://www.example.com/" +
                                           ModName(i) + "</url>\r\n</mod>\r\n");
        MakeFolder(mod + "\\localization");
        const std::wstring wideKey(key.begin(), key.end());
        for (const char* language : {kLanguage, "english"}) {
            const std::string folder = mod + "\\localization\\" + language;
            MakeFolder(folder);
            Link(root + "\\shared\\1_game.utxt", folder + "\\1_game.utxt");
            Link(root + "\\shared\\2_hud.utxt", folder + "\\2_hud.utxt");
            std::wstring tail;
            AppendEntry(tail, wideKey + L"_TITLE", L"Mod " + std::to_wstring(i) + L"\x2122");
            AppendEntry(tail, wideKey + L"_DESC", L"Die Beschreibung von Mod " + std::to_wstring(i));
            AppendEntry(tail, L"HUD_LAST", L"last");
            WriteBytes(folder + "\\3_mod.utxt", UtxtFile(100 + i, 64 * 1024, tail));
        }
    }
}

void Generate(const std::string& root) {
    // A start without a game would time the question for its folder, not a start: the
    // least a start does is that of a game without mods.
    if (!Exists(root + "\\game0\\bf2.exe")) {
        MakeFolder(root);
        MakeGame(root, "game0", 0);
    }
    if (Exists(root + "\\" + kReadyMark)) return;
    std::printf("generating the installations under %s ...\n", root.c_str());
    MakeFolder(root);
    MakeFolder(root + "\\shared");
    WriteBytes(root + "\\shared\\1_game.utxt", UtxtFile(1, 1024 * 1024, L""));
    WriteBytes(root + "\\shared\\2_hud.utxt", UtxtFile(2, 512 * 1024, L""));
    MakeGame(root, "game30", 30);
    MakeGame(root, "game256", 256);
    WriteBytes(root + "\\" + kReadyMark, "");
}

// The game's registry key as the launcher reads it (32-bit view); put back at the end.
class GameKey {
public:
    GameKey() {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_READ | kView, &key) != ERROR_SUCCESS) return;
        existed_ = true;
        saved_["InstallDir"] = Read(key, "InstallDir");
        saved_["Language"] = Read(key, "Language");
        RegCloseKey(key);
    }
    GameKey(const GameKey&) = delete;
    GameKey& operator=(const GameKey&) = delete;
    ~GameKey() {
        Remove();
        if (existed_) {
            for (const auto& [name, value] : saved_)
                if (value) Set(name, *value);
        }
    }

    void Install(const std::string& installDir) {
        Set("InstallDir", installDir);
        Set("Language", kLanguage);
    }

    void Remove() { RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kGameKey, kView, 0); }

private:
    static std::optional<std::string> Read(HKEY key, const char* name) {
        char value[1024] = {};
        DWORD size = sizeof value - 1;
        DWORD type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::string(value);
    }

    static void Set(const std::string& name, const std::string& value) {
        HKEY key = nullptr;
        Check(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kGameKey, 0, nullptr, 0, KEY_WRITE | kView, nullptr, &key, nullptr) ==
                  ERROR_SUCCESS,
              "create the game's key");
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }

    bool existed_ = false;
    std::map<std::string, std::optional<std::string>> saved_;
};

double Milliseconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

struct VisibleSearch {
    DWORD process;
    bool found;
};

BOOL CALLBACK FindVisible(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<VisibleSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search->process && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

struct Start {
    double milliseconds;
    double workingSetMb;
};

// Starts `exe` in its folder and waits for a visible top-level window of it; then
// ends it, after `before_end` when given.
Start Run(const std::string& exe, void (*before_end)() = nullptr) {
    const std::string folder = exe.substr(0, exe.find_last_of('\\'));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + exe + "\"";
    const double begin = Milliseconds();
    Check(CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                         &process),
          "start " + exe);
    VisibleSearch search{process.dwProcessId, false};
    double end = 0;
    for (;;) {
        EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&search));
        end = Milliseconds();
        if (search.found) break;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) throw std::runtime_error(exe + " ended early");
        if (end - begin > 60000) throw std::runtime_error(exe + " showed no window within 60 s");
        Sleep(1);
    }
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
    if (before_end != nullptr) before_end();
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {end - begin, static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0)};
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Scenario {
    const char* name;
    std::string installDir;
    bool warm;  // the localization cache kept from the start before
};

struct Figures {
    std::vector<double> bare, launcher, ratio, bareMemory, launcherMemory, memoryRatio;
};

// Phase lines: name, start and length in ms since the process was created.
struct PhaseFigures {
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> starts, lengths;
};

std::string phasesPath;

// The launcher writes the file right after its first paint, which ends a moment after
// the window became visible.
void AwaitPhases() {
    for (int i = 0; i < 5000 && ReadText(phasesPath).empty(); ++i) Sleep(1);
}

void ReadPhases(const std::string& path, PhaseFigures& figures) {
    const std::string text = ReadText(path);
    std::map<std::string, int> seen;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        std::string name = line.substr(0, tab1);
        // A phase that runs more than once in a start is numbered.
        if (int n = seen[name]++; n > 0) name += " #" + std::to_string(n + 1);
        if (!figures.starts.contains(name)) figures.order.push_back(name);
        figures.starts[name].push_back(std::stod(line.substr(tab1 + 1, tab2 - tab1 - 1)));
        figures.lengths[name].push_back(std::stod(line.substr(tab2 + 1)));
    }
}

}  // namespace

// One page of 1,000 servers: the mods of the largest installation in turn, with players
// on most of them.
std::string ListPage() {
    std::string page = "{\"servers\":[";
    for (int i = 0; i < 1000; ++i) {
        if (i > 0) page += ",";
        page += "{\"ip\":\"10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1) +
                "\",\"port\":16567,\"queryPort\":29900,\"name\":\"Server " + std::to_string(i) +
                "\",\"numPlayers\":" + std::to_string(i % 7 * 5) + ",\"maxPlayers\":64,\"gameVariant\":\"" +
                ModName(i % 256) + "\"}";
    }
    return page + "],\"hasMore\":false}";
}

int main(int argc, char** argv) {
    try {
        if (argc < 3) {
            std::fprintf(stderr,
                         "usage: start_bench LAUNCHER BARE_WINDOW [--rounds N] [--phase-rounds N] [--folder F]\n");
            return 2;
        }
        int rounds = 15;
        int phaseRounds = 7;
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        std::string root = std::string(temp) + "gw-start-bench";
        bool players = true;
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
            if (std::strcmp(argv[i], "--phase-rounds") == 0) phaseRounds = std::max(0, std::atoi(argv[i + 1]));
            if (std::strcmp(argv[i], "--folder") == 0) root = argv[i + 1];
            if (std::strcmp(argv[i], "--players") == 0) players = std::strcmp(argv[i + 1], "off") != 0;
        }
        char full[MAX_PATH] = {};
        GetFullPathNameA(argv[1], sizeof full, full, nullptr);
        const std::string builtLauncher = full;
        GetFullPathNameA(argv[2], sizeof full, full, nullptr);
        const std::string bare = full;

        Generate(root);
        MakeFolder(root + "\\launcher");
        const std::string launcher = root + "\\launcher\\Gatewright.exe";
        Check(CopyFileA(builtLauncher.c_str(), launcher.c_str(), FALSE), "copy the launcher");
        const std::string page = ListPage();
        gw::test::FakeListServer list([&page](const std::string&) { return gw::test::FakeListServer::Ok(page); });
        WriteBytes(root + "\\launcher\\settings.ini",
                   "[Launcher]\r\nAutoUpdate=0\r\nSearchInsideUTXT=1\r\n"
                   "[Servers]\r\nListUrl=" +
                       list.Url() + "\r\nShowPlayers=" + (players ? "1" : "0") + "\r\n");

        const Scenario scenarios[] = {{"no mods", root + "\\game0", false},
                                      {"30 first", root + "\\game30", false},
                                      {"30 warm", root + "\\game30", true},
                                      {"256 first", root + "\\game256", false},
                                      {"256 warm", root + "\\game256", true}};
        GameKey game;
        MakeFolder(root + "\\local");
        auto prepare = [&](const Scenario& scenario) {
            game.Install(scenario.installDir);
            const std::string local = root + "\\local\\" + scenario.name;
            SetEnvironmentVariableA("LOCALAPPDATA", local.c_str());
            if (!scenario.warm) DeleteFileA((local + "\\Pellworth\\Gatewright\\localization.cache").c_str());
        };

        // One start of each first, so that every file is in the system's cache, and
        // the warm starts find their localization cache.
        for (const Scenario& scenario : scenarios) {
            Run(bare);
            prepare(scenario);
            Run(launcher);
        }
        std::map<std::string, Figures> figures;
        for (int round = 0; round < rounds; ++round) {
            for (const Scenario& scenario : scenarios) {
                Figures& f = figures[scenario.name];
                const Start b = Run(bare);
                prepare(scenario);
                const Start l = Run(launcher);
                f.bare.push_back(b.milliseconds);
                f.launcher.push_back(l.milliseconds);
                f.ratio.push_back(l.milliseconds / b.milliseconds);
                f.bareMemory.push_back(b.workingSetMb);
                f.launcherMemory.push_back(l.workingSetMb);
                f.memoryRatio.push_back(l.workingSetMb / b.workingSetMb);
            }
        }
        std::printf("start-up, process start to visible window, median of %d alternating rounds\n", rounds);
        std::printf("%-10s %10s %10s %14s   %10s %10s %8s\n", "", "bare ms", "launcher", "ratio (range)", "bare MB",
                    "launcher", "ratio");
        for (const Scenario& scenario : scenarios) {
            const Figures& f = figures[scenario.name];
            std::printf("%-10s %10.1f %10.1f %5.2f (%.2f-%.2f)   %10.1f %10.1f %8.2f\n", scenario.name, Median(f.bare),
                        Median(f.launcher), Median(f.ratio), *std::min_element(f.ratio.begin(), f.ratio.end()),
                        *std::max_element(f.ratio.begin(), f.ratio.end()), Median(f.bareMemory),
                        Median(f.launcherMemory), Median(f.memoryRatio));
        }

        if (phaseRounds > 0) {
            phasesPath = root + "\\phases.txt";
            const std::string& phases = phasesPath;
            SetEnvironmentVariableA("GATEWRIGHT_PHASES", phases.c_str());
            std::printf(
                "\nphases of the start-up (GATEWRIGHT_PHASES), the bare window's and the launcher's, median of %d"
                " alternating starts each: begin and length in ms since the process was created\n",
                phaseRounds);
            auto measure = [&](const std::string& exe, PhaseFigures& f, std::vector<double>& visible) {
                DeleteFileA(phases.c_str());
                visible.push_back(Run(exe, AwaitPhases).milliseconds);
                ReadPhases(phases, f);
            };
            for (const Scenario& scenario : scenarios) {
                PhaseFigures bareFigures, launcherFigures;
                std::vector<double> bareVisible, launcherVisible;
                for (int round = 0; round < phaseRounds; ++round) {
                    measure(bare, bareFigures, bareVisible);
                    prepare(scenario);
                    measure(launcher, launcherFigures, launcherVisible);
                }
                std::printf("%-20s %17s %19s\n", scenario.name, "bare window", "launcher");
                // The launcher's phases in their order; the bare window has a part of
                // them, and none that the launcher lacks.
                for (const std::string& name : launcherFigures.order) {
                    char bareColumns[32] = "        -        -";
                    if (bareFigures.starts.contains(name))
                        std::snprintf(bareColumns, sizeof bareColumns, "%8.1f %8.1f", Median(bareFigures.starts[name]),
                                      Median(bareFigures.lengths[name]));
                    std::printf("  %-18s %s   %8.1f %8.1f\n", name.c_str(), bareColumns,
                                Median(launcherFigures.starts[name]), Median(launcherFigures.lengths[name]));
                }
                std::printf("  %-18s %17.1f   %17.1f\n", "visible after", Median(bareVisible), Median(launcherVisible));
            }
            SetEnvironmentVariableA("GATEWRIGHT_PHASES", nullptr);
            SetEnvironmentVariableA("LOCALAPPDATA", nullptr);
        }
        if (players) {
            // The list is asked after the window shows, never before it.
            const std::size_t asked = list.Paths().size();
            prepare(scenarios[1]);
            static const gw::test::FakeListServer* watched = nullptr;
            static std::size_t askedBefore = 0;
            static double requestedAfter = -1;
            watched = &list;
            askedBefore = asked;
            const Start shown = Run(launcher, [] {
                const double from = Milliseconds();
                while (watched->Paths().size() == askedBefore && Milliseconds() - from < 10000) Sleep(1);
                if (watched->Paths().size() > askedBefore) requestedAfter = Milliseconds() - from;
            });
            std::printf(
                "\nplayers' line on: the timed starts asked the local list %zu times; one more start of 30 "
                "mods, visible after %.1f ms, asked it %.1f ms after that\n",
                asked, shown.milliseconds, requestedAfter);
        } else {
            std::printf("\nplayers' line off: the local list was asked %zu times\n", list.Paths().size());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start_bench: %s\n", e.what());
        return 1;
    }
}
