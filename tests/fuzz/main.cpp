// Feeds the launcher's readers of outside input (Mod.desc, localization files, stored
// credentials, the update server's answer, settings values, mod homepage addresses)
// with mutated inputs and checks what each must hold for any input.
//
//   gatewright_fuzz --target NAME [--seeds FOLDER] [--seconds S] [--seed N|random]
//   gatewright_fuzz --target NAME --input FILE      runs one saved input again
//
// The seconds default to GW_FUZZ_SECONDS, else 3; the seed to GW_FUZZ_SEED, else 1.
// The same seed gives the same inputs in the same order. An input that breaks a rule,
// raises an undocumented error, crashes the program or runs longer than
// GW_FUZZ_INPUT_SECONDS (else 10) is saved as fuzz-NAME-failure.bin in the working
// folder and the run fails with the seed and the input's number.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Mutator.h"
#include "Targets.h"
#include "system/FileSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the crash and hang handlers need to tell about the input that was running.
struct Current {
    std::string targetName;
    std::uint64_t seed = 0;
    const std::string* input = nullptr;
    std::atomic<std::uint64_t> number{0};
    std::atomic<std::int64_t> startedMs{-1};  // -1 while no input runs
} current;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

std::string FailureFile() { return "fuzz-" + current.targetName + "-failure.bin"; }

// Saves the input and tells how to run it again; the caller ends the process.
void ReportFailure(const std::string& what) {
    if (current.input) {
        std::ofstream(FailureFile(), std::ios::binary) << *current.input;
        std::printf(
            "FAILED: %s\n  target %s, seed %llu, input #%llu of %zu bytes, saved as %s\n"
            "  again: gatewright_fuzz --target %s --input %s\n",
            what.c_str(), current.targetName.c_str(), static_cast<unsigned long long>(current.seed),
            static_cast<unsigned long long>(current.number.load()), current.input->size(), FailureFile().c_str(),
            current.targetName.c_str(), FailureFile().c_str());
    } else {
        std::printf("FAILED: %s\n", what.c_str());
    }
    std::fflush(stdout);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    char what[64];
    std::snprintf(what, sizeof what, "crash, exception 0x%08lX", info->ExceptionRecord->ExceptionCode);
    ReportFailure(what);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

double EnvSeconds(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

std::string ReadAll(const std::string& path) { return gw::ReadFileBytes(path); }

// The seed inputs of a folder, by name.
std::vector<std::string> LoadSeeds(std::string folder) {
    std::replace(folder.begin(), folder.end(), '/', '\\');
    std::vector<std::string> names;
    for (const gw::FolderEntry& entry : gw::ListFolder(folder + "\\*").value_or(std::vector<gw::FolderEntry>{}))
        if (!entry.IsFolder()) names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> seeds;
    for (const std::string& name : names) seeds.push_back(ReadAll(folder + "\\" + name));
    return seeds;
}

struct Options {
    std::string target;
    std::string seeds;
    std::string input;
    double seconds = EnvSeconds("GW_FUZZ_SECONDS", 3);
    std::string seed = std::getenv("GW_FUZZ_SEED") ? std::getenv("GW_FUZZ_SEED") : "1";
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--target")
            options.target = value;
        else if (name == "--seeds")
            options.seeds = value;
        else if (name == "--input")
            options.input = value;
        else if (name == "--seconds")
            options.seconds = std::atof(value.c_str());
        else if (name == "--seed")
            options.seed = value;
        else
            return false;
    }
    return argc % 2 == 1 && !options.target.empty();
}

// A folder of its own under the temp folder, for targets that read files.
class WorkFolder {
public:
    WorkFolder() {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "gw-fuzz-" + std::to_string(GetCurrentProcessId());
        gw::CreateFolders(path_);
    }
    ~WorkFolder() { Remove(path_); }
    const std::string& Path() const { return path_; }

private:
    static void Remove(const std::string& folder) {
        for (const gw::FolderEntry& entry : gw::ListFolder(folder + "\\*").value_or(std::vector<gw::FolderEntry>{})) {
            if (entry.Name == "." || entry.Name == "..") continue;
            std::string path = folder + "\\" + entry.Name;
            if (entry.IsFolder())
                Remove(path);
            else
                DeleteFileA(path.c_str());
        }
        RemoveDirectoryA(folder.c_str());
    }
    std::string path_;
};

// Runs one input; false (after the report) when it broke a rule.
bool RunOne(const gw::fuzz::Target& target, const std::string& input) {
    current.input = &input;
    current.startedMs = NowMs();
    std::string failure;
    try {
        target.Run(input);
    } catch (const gw::fuzz::Failure& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = std::string("undocumented error: ") + e.what();
    } catch (...) {
        failure = "an error of no known kind";
    }
    current.startedMs = -1;
    if (!failure.empty()) ReportFailure(failure);
    return failure.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::printf(
            "usage: gatewright_fuzz --target NAME [--seeds FOLDER] [--seconds S] [--seed N|random]\n"
            "       gatewright_fuzz --target NAME --input FILE\n");
        return 2;
    }
    SetUnhandledExceptionFilter(OnCrash);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

    WorkFolder work;
    std::vector<gw::fuzz::Target> targets = gw::fuzz::MakeTargets(work.Path());
    auto target = std::find_if(targets.begin(), targets.end(), [&](const auto& t) { return t.Name == options.target; });
    if (target == targets.end()) {
        std::printf("no target %s; there are:", options.target.c_str());
        for (const auto& t : targets) std::printf(" %s", t.Name.c_str());
        std::printf("\n");
        return 2;
    }
    current.targetName = target->Name;

    if (!options.input.empty()) {
        std::string input = ReadAll(options.input);
        bool ok = RunOne(*target, input);
        if (ok) std::printf("%s: the input of %zu bytes passes\n", target->Name.c_str(), input.size());
        return ok ? 0 : 1;
    }

    current.seed = options.seed == "random" ? static_cast<std::uint64_t>(Clock::now().time_since_epoch().count())
                                            : std::strtoull(options.seed.c_str(), nullptr, 10);
    std::printf("%s: seed %llu, %.0f s\n", target->Name.c_str(), static_cast<unsigned long long>(current.seed),
                options.seconds);
    std::fflush(stdout);

    // A watchdog for inputs that never finish.
    const std::int64_t inputBudgetMs = static_cast<std::int64_t>(1000 * EnvSeconds("GW_FUZZ_INPUT_SECONDS", 10));
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        while (!done) {
            std::int64_t started = current.startedMs;
            if (started >= 0 && NowMs() - started > inputBudgetMs) {
                ReportFailure("no result after " + std::to_string(inputBudgetMs / 1000) + " s");
                TerminateProcess(GetCurrentProcess(), 4);
            }
            Sleep(50);
        }
    });

    std::vector<std::string> seeds = options.seeds.empty() ? std::vector<std::string>{} : LoadSeeds(options.seeds);
    if (seeds.empty()) seeds.push_back(std::string());
    std::vector<std::string> pool = seeds;
    gw::fuzz::Random random(current.seed);
    gw::fuzz::Mutator mutator(random, target->Words);

    const Clock::time_point start = Clock::now();
    const auto deadline = start + std::chrono::duration<double>(options.seconds);
    std::int64_t slowestMs = 0;
    std::size_t largest = 0;
    bool ok = true;
    for (std::uint64_t n = 0; ok; ++n) {
        // Every seed as it is first, then mutations of seeds and of earlier inputs.
        std::string input = n < seeds.size()
                                ? seeds[n]
                                : mutator.Mutate(pool[random.Below(pool.size())], pool, target->MaxInputSize);
        if (n >= seeds.size() && Clock::now() >= deadline) break;
        current.number = n;
        const std::int64_t begun = NowMs();
        ok = RunOne(*target, input);
        slowestMs = std::max(slowestMs, NowMs() - begun);
        largest = std::max(largest, input.size());
        // Some inputs live on, so edits pile up into inputs further from the seeds.
        if (n >= seeds.size() && random.OneIn(8)) {
            if (pool.size() < 256)
                pool.push_back(std::move(input));
            else
                pool[seeds.size() + random.Below(pool.size() - seeds.size())] = std::move(input);
        }
    }
    done = true;
    watchdog.join();
    if (!ok) return 1;

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    const std::size_t peakMb = memory.PeakWorkingSetSize >> 20;
    std::printf(
        "%s: %llu inputs (%zu seeds) in %.1f s, %.0f per second; largest %zu bytes, slowest %lld ms, "
        "peak memory %zu MB\n",
        target->Name.c_str(), static_cast<unsigned long long>(current.number.load() + 1), seeds.size(), seconds,
        (current.number.load() + 1) / seconds, largest, static_cast<long long>(slowestMs), peakMb);
    // Inputs are small; memory that grows far beyond them means a reader keeps too much.
    if (peakMb > 512) {
        std::printf("FAILED: peak memory of %zu MB\n", peakMb);
        return 1;
    }
    return 0;
}
