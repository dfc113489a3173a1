#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "servers/AlertCompare.h"
#include "servers/ListSources.h"
#include "servers/list/ListFetch.h"
#include "system/ReportRounds.h"

namespace gw::servers {

// What one read of the watch gave, reported from the watch's thread.
struct AlertReport {
    std::vector<Alert> Alerts{};             // each with its At
    AlertSnapshot Snapshot{};                // of this read; empty after a failed one
    std::string Error{};                     // when the read failed: why (then no alerts)
    std::chrono::milliseconds NextReadIn{};  // the wait before the next read: the period, or the failure wait
};

// Watches the lists on a thread of its own, for the notification area: reads them,
// compares each read with the last (CompareReads) and reports the alerts and what it
// found, then waits a period, or the failure wait after a read that failed. Reports
// come on the watch's thread, through one ReportRound: after Stop (or the end) returns,
// none runs or is running. The first read starts at once. While the watch list holds
// no friend and no watched favourite there is nothing to tell: the watch reads nothing
// and waits, after one report of an empty snapshot, until SetWatchList gives it
// something (the read after that only learns who plays, as the first one does). Stop
// and the end are for the owner's thread, never for a report.
// Whether `watch` holds anyone or anything to tell of: a friend (muted or not, as the
// notification area's menu lists them) or a favourite with a WatchAt.
bool WatchesSomething(const AlertWatchList& watch) noexcept;

class AlertWatch {
public:
    // One read of the lists for the watch list given; its failure is the read's Error
    // (or an exception). It runs on the watch's thread and may look at `cancel`.
    using Read = std::function<AlertRead(const AlertWatchList& watch, const std::atomic<bool>& cancel)>;
    using Report = std::function<void(AlertReport report)>;

    struct Timing {
        std::chrono::milliseconds Period = std::chrono::minutes(1);
        std::chrono::milliseconds FailureWait = std::chrono::minutes(5);
        // The alerts' At, seconds since 1970.
        std::function<std::uint64_t()> Now = UnixSeconds;
    };

    // Starts the thread. Throws gw::Error ("The alerts could not be started: <why>")
    // when no thread can be started.
    AlertWatch(Read read, AlertWatchList watch, Report report, Timing timing);
    AlertWatch(Read read, AlertWatchList watch, Report report) : AlertWatch(read, watch, report, Timing{}) {}
    AlertWatch(const AlertWatch&) = delete;
    AlertWatch& operator=(const AlertWatch&) = delete;
    ~AlertWatch();

    // What the next read is compared against (the friends, mutes or watches changed).
    // A watch that had nothing to watch reads at once when this gives it something.
    void SetWatchList(AlertWatchList watch);
    // Ends the wait for the next read, which starts at once (the lists' cache still
    // keeps its rule). A read under way is not asked again.
    void ReadNow();
    // Ends the watch at once: a wait ends, no further read starts and no report runs
    // after it returns. The thread is joined, unless it is inside a read, which no flag
    // cuts short: then it ends by itself once the read is over, reporting nothing.
    void Stop();

    static std::uint64_t UnixSeconds();

private:
    struct Shared {
        std::mutex Mutex;
        std::condition_variable Wake;
        bool Stopping = false;
        bool Reading = false;
        bool ReadAtOnce = false;
        AlertWatchList Watch;
        ReportRound Round;
    };
    static void Run(const std::shared_ptr<Shared>& shared, const Read& read, const Report& report,
                    const Timing& timing);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

// The watch's read of the lists at `sources` (ListSourcesFor's) through the cache that
// every reader of the lists shares, so that its 15 s rule holds for them all, with
// `limits`; the favourites the lists lack are asked directly (their players too), each
// within `queryDeadlineMs`.
AlertWatch::Read ReadListsForAlerts(std::shared_ptr<ListCache> cache, std::vector<ListSource> sources,
                                    FetchLimits limits = {}, int queryDeadlineMs = 1500);

}  // namespace gw::servers
