// The alerts' benchmark: the watch of the notification area (servers::AlertWatch) as
// the launcher runs it, idle in the notification area, reading a local list of 1,000
// servers of 32 players each (bench/alert_list.py, the tests' fake list; its address
// is the first argument) with 20 friends and five watched favourites, none of them
// asked directly. The period is shortened to `periodMs` (the second argument, 1000 by
// default) and the cache's 15 s rule to nothing, so that each of `reads` (the third,
// 60 by default: an hour of once-a-minute reads) reads the whole list. Gives the
// process's CPU time for each read from the second on (the first starts the HTTP
// stack), extrapolated to an hour, and its working set after each read. With "alone"
// as the fourth argument, the same reads of the list one after the other without the
// watch: what the list's reader costs by itself.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servers/AlertWatch.h"

namespace {

double ProcessCpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

std::size_t WorkingSetKb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: alert_bench <list url> [period ms] [reads] [alone]\n");
        return 2;
    }
    const std::string url = argv[1];
    const int periodMs = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int reads = argc > 3 ? std::atoi(argv[3]) : 60;

    using namespace gw::servers;
    AlertWatchList watch;
    for (int i = 0; i < 20; ++i) watch.Friends.push_back("Player" + std::to_string(i * 50) + "_" + std::to_string(i));
    for (int i = 0; i < 5; ++i) watch.Favourites.push_back({"10.0.0." + std::to_string(i + 1), 16567, 29900, 24});
    watch.ModTitles = {{"fh2", "Forgotten Hope 2"}, {"bf2", "Battlefield 2"}};

    auto cache = std::make_shared<ListCache>(ListCache::SystemClock, 0);
    std::mutex mutex;
    std::condition_variable changed;
    struct Sample {
        double CpuMs;
        std::size_t WorkingSetKb;
        std::string Error;
    };
    std::vector<Sample> samples;
    std::size_t friendsFound = 0;
    const bool alone = argc > 4 && std::string(argv[4]) == "alone";
    if (alone) {
        // The yardstick: the same reads of the list, one after the other, with no watch.
        for (int i = 0; i < reads; ++i) {
            const ListResult result = ReadServerList(url);
            samples.push_back({ProcessCpuMs(), WorkingSetKb(), result.Error});
            friendsFound = result.Servers.size();
        }
    } else {
        AlertWatch alerts(ReadListsForAlerts(cache, {{"BF2", url, ""}}), watch,
                          [&](AlertReport report) {
                              const Sample sample{ProcessCpuMs(), WorkingSetKb(), report.Error};
                              std::lock_guard lock(mutex);
                              samples.push_back(sample);
                              friendsFound = report.Snapshot.Friends.size();
                              changed.notify_all();
                          },
                          {std::chrono::milliseconds(periodMs), std::chrono::milliseconds(periodMs), {}});
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return samples.size() >= static_cast<std::size_t>(reads); });
        lock.unlock();
        alerts.Stop();
    }
    for (const Sample& sample : samples)
        if (!sample.Error.empty()) {
            std::fprintf(stderr, "a read failed: %s\n", sample.Error.c_str());
            return 1;
        }
    std::vector<double> perRead;
    for (std::size_t i = 1; i < samples.size(); ++i) perRead.push_back(samples[i].CpuMs - samples[i - 1].CpuMs);
    std::vector<double> sorted = perRead;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double ms : perRead) total += ms;
    const double mean = perRead.empty() ? 0 : total / static_cast<double>(perRead.size());
    std::size_t lowest = samples[1].WorkingSetKb, highest = samples[1].WorkingSetKb;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        lowest = std::min(lowest, samples[i].WorkingSetKb);
        highest = std::max(highest, samples[i].WorkingSetKb);
    }
    if (alone) std::printf("THE LIST'S READ ALONE, no watch (%zu servers)\n", friendsFound);
    if (alone)
        std::printf("reads: %d, 1,000 servers of 32 players\n", reads);
    else
        std::printf("reads: %d, period %d ms, 1,000 servers of 32 players, 20 friends (%zu found), 5 watched\n", reads,
                    periodMs, friendsFound);
    std::printf("CPU per read from the 2nd: median %.1f ms, mean %.1f ms, max %.1f ms\n",
                sorted.empty() ? 0 : sorted[sorted.size() / 2], mean, sorted.empty() ? 0 : sorted.back());
    std::printf("CPU an hour (60 reads at the mean): %.2f s   (goal: under 1 s)\n", mean * 60 / 1000);
    std::printf("working set: after the 1st read %zu KB, from the 2nd: %zu..%zu KB, after the last %zu KB\n",
                samples[0].WorkingSetKb, lowest, highest, samples.back().WorkingSetKb);
    std::printf("working set after each tenth read (KB):");
    for (std::size_t i = 0; i < samples.size(); i += 10) std::printf(" %zu", samples[i].WorkingSetKb);
    std::printf("\n");
    std::printf("working set growth from the 2nd read to the last: %lld KB   (goal: none)\n",
                static_cast<long long>(samples.back().WorkingSetKb) - static_cast<long long>(samples[1].WorkingSetKb));
    return 0;
}
