/*
 * Runs AlertWatch against scripted reads and checks the reports it hands back, then checks
 * ReadListsForAlerts against a cache filled beforehand. Each watch gets a read function and a
 * callback; the callback stores its report in a Signals, on which the test thread waits before it
 * looks. Waits that must not run out are an hour or a day long and the others are zero, so no test
 * sits through a real period. Where the exact number of reports matters, the watch is stopped
 * before they are counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "servers/AlertWatch.h"

namespace gw::servers {

namespace {

using namespace std::chrono_literals;

// Waits for something another thread does, with a bound that only a fault reaches.
class Signals {
public:
    // Each tells under the lock, so that a waiter that wakes may end the object.
    void Add(AlertReport report) {
        std::lock_guard lock(mutex_);
        reports_.push_back(std::move(report));
        changed_.notify_all();
    }
    // Events are kept, not only signalled, so a WaitFor that begins after the Set still finds its
    // event.
    void Set(const std::string& what) {
        std::lock_guard lock(mutex_);
        events_.push_back(what);
        changed_.notify_all();
    }
    // True once `count` reports came.
    bool WaitForReports(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first sleep and after each wake, so reports that came
        // earlier count and a spurious wake does no harm. If the count is still short after 20
        // seconds the result is false.
        return changed_.wait_for(lock, 20s, [&] { return reports_.size() >= count; });
    }
    bool WaitFor(const std::string& what) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 20s,
                                 [&] { return std::find(events_.begin(), events_.end(), what) != events_.end(); });
    }
    // Copies under the lock, so the caller can walk the result while the watch's thread may still
    // be adding.
    std::vector<AlertReport> Reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<AlertReport> reports_;
    std::vector<std::string> events_;
};

// Two reads made here differ only in whether Bob is on the roster, so an alert between them can
// come from nothing else. The 31 of 64 players turn up again in the expected alert texts.
AlertRead WithBob(bool onServer) {
    AlertRead read;
    ListedServer server;
    server.Ip = "10.0.0.1";
    server.Port = 16567;
    server.Name = "Kestrel Ridge";
    server.GameVariant = "fh2";
    server.Players = 31;
    server.MaxPlayers = 64;
    if (onServer) server.Roster.Players.push_back({"Bob"});
    read.Servers.push_back(server);
    return read;
}

// Sets the error and no servers. The table test expects the failure wait and no alerts after such
// a read.
AlertRead Failed() {
    AlertRead read;
    read.Error = "The server list could not be read: no answer";
    return read;
}

// A read that gives `script`'s reads in turn, then the last one again.
AlertWatch::Read Scripted(std::vector<AlertRead> script, std::shared_ptr<std::atomic<std::size_t>> reads) {
    // Copies of the function share one counter through the pointer, so the script goes on from the
    // same place whichever copy is called, and the test can see how many reads were made.
    return [script = std::move(script), reads](const AlertWatchList&, const std::atomic<bool>&) {
        const std::size_t n = (*reads)++;
        // With a script of two, n = 0 gives the first read, 1 the second, and 2 or more the second
        // again. The script must not be empty: size() - 1 would wrap round and no longer bound the
        // index.
        return script[std::min(n, script.size() - 1)];
    };
}

// In order: friends, muted names, favourites, and the titles shown for mods. The last is why alert
// texts say "Forgotten Hope 2" for a server whose variant is fh2.
const AlertWatchList kBob{{"Bob"}, {}, {}, {{"fh2", "Forgotten Hope 2"}}};

// NextReadIn tells which wait the watch chose, so an hour can be checked without sitting through
// it. In "a failure, then the period" the failed read is followed by the 0 ms failure wait and the
// good one by the hour, so the last two reads of that script are never reached.
TEST(AlertWatch, ReportsEachReadAndWaitsThePeriodOrAfterAFailureTheFailureWait) {
    struct Case {
        const char* Name;
        std::vector<AlertRead> Script;
        std::chrono::milliseconds Period, FailureWait;
        std::vector<std::chrono::milliseconds> Waits;  // after each read
        // In the last case the third read alerts because Bob is measured against the first one.
        // Had the failure wiped what was learnt, the third read would only learn and give 0.
        std::vector<std::size_t> Alerts;
    };
    // The wait that follows the last read is an hour: the test ends there.
    const Case cases[] = {
        {"a friend appearing", {WithBob(false), WithBob(true)}, 0ms, 0ms, {0ms, 0ms}, {0, 1}},
        {"read, then the period", {WithBob(false), WithBob(true)}, 1h, 0ms, {1h}, {0}},
        {"after a failure, the failure wait", {WithBob(false), Failed(), WithBob(true)}, 0ms, 1h, {0ms, 1h}, {0, 0}},
        {"a failure, then the period",
         {Failed(), WithBob(false), WithBob(true), WithBob(true)},
         1h,
         0ms,
         {0ms, 1h},
         {0, 0}},
        {"nothing is alerted by a failure between",
         {WithBob(false), Failed(), WithBob(true)},
         0ms,
         0ms,
         {0ms, 0ms, 0ms},
         {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Signals signals;
        auto reads = std::make_shared<std::atomic<std::size_t>>(0);
        std::vector<AlertRead> script = c.Script;
        // A clock that stands still, so the alerts' time can be compared exactly below.
        AlertWatch::Timing timing{c.Period, c.FailureWait, [] { return std::uint64_t{1'700'000'000}; }};
        // One report is looked at for each expected wait. Where the waits are zero the watch may
        // send more before it is stopped, hence the lower bound on the size and the loop that ends
        // at `stop`.
        std::size_t stop = c.Waits.size();
        // A new Scripted is built for each read; the place in the script is not lost, because it
        // is kept in `reads` outside.
        AlertWatch watch([&, script](const AlertWatchList& list,
                                     const std::atomic<bool>& cancel) { return Scripted(script, reads)(list, cancel); },
                         kBob, [&](AlertReport report) { signals.Add(std::move(report)); }, timing);
        ASSERT_TRUE(signals.WaitForReports(stop)) << c.Name;
        watch.Stop();
        const std::vector<AlertReport> reports = signals.Reports();
        ASSERT_GE(reports.size(), stop) << c.Name;
        for (std::size_t i = 0; i < stop; ++i) {
            EXPECT_EQ(reports[i].NextReadIn, c.Waits[i]) << c.Name << ", read " << i;
            EXPECT_EQ(reports[i].Alerts.size(), c.Alerts[i]) << c.Name << ", read " << i;
            // The index is held to the script's end in the same way as in Scripted, so a report is
            // compared with the read that produced it.
            EXPECT_EQ(reports[i].Error.empty(), c.Script[std::min(i, c.Script.size() - 1)].Error.empty()) << c.Name;
            for (const Alert& alert : reports[i].Alerts) {
                EXPECT_EQ(alert.At, 1'700'000'000u) << c.Name;
                EXPECT_EQ(alert.Title, "Bob is playing") << c.Name;
            }
        }
        // The last wait is an hour, so the read after it never came.
        if (c.Waits.back() == 1h) {
            EXPECT_EQ(reports.size(), stop) << c.Name;
        }
    }
}

TEST(AlertWatch, StopsAtOnceInItsWaitAndReportsNothingAfter) {
    Signals signals;
    auto reads = std::make_shared<std::atomic<std::size_t>>(0);
    auto watch = std::make_unique<AlertWatch>(
        Scripted({WithBob(true)}, reads), kBob, [&](AlertReport report) { signals.Add(std::move(report)); },
        AlertWatch::Timing{24h, 24h, {}});
    ASSERT_TRUE(signals.WaitForReports(1));
    watch->Stop();  // a day's wait ends at once, or this test never does
    watch->Stop();  // twice is once
    watch.reset();
    // One read and one report: neither call of Stop made the watch read again.
    EXPECT_EQ(reads->load(), 1u);
    ASSERT_EQ(signals.Reports().size(), 1u);
    EXPECT_EQ(signals.Reports()[0].Snapshot.Friends.size(), 1u);
    // A clock that counts from the machine's start would fall far short of this.
    EXPECT_GT(AlertWatch::UnixSeconds(), 1'600'000'000u);
}

// The read blocks until the test releases it, which happens only after the watch is stopped and
// destroyed. A Stop that waited for the read would therefore hang here. The read then returns Bob
// as playing, and the callback must not hear of it.
TEST(AlertWatch, LeavesAReadUnderWayToEndByItselfAndReportsNothingOfIt) {
    Signals signals;
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Tells the test when the read's last copy is gone: the thread has ended.
    struct Ended {
        Signals* To;
        ~Ended() { To->Set("ended"); }
    };
    auto ended = std::make_shared<Ended>(Ended{&signals});
    std::mutex gate;
    std::condition_variable opened;
    AlertWatch::Read read = [&, release, ended](const AlertWatchList&, const std::atomic<bool>&) {
        // Tells that the read has begun, so that Stop is called in the middle of it and not before
        // it.
        signals.Set("reading");
        std::unique_lock lock(gate);
        // The flag is tested before the sleep, so a release that comes first is not missed.
        opened.wait(lock, [&] { return release->load(); });
        return WithBob(true);
    };
    ended.reset();
    {
        AlertWatch watch(
            std::move(read), kBob, [&](AlertReport report) { signals.Add(std::move(report)); },
            AlertWatch::Timing{0ms, 0ms, {}});
        ASSERT_TRUE(signals.WaitFor("reading"));
        watch.Stop();  // returns while the read still waits
    }
    {
        // The flag changes under the mutex the read waits with. Without it the change and the
        // notify could fall between the read's test of the flag and its sleep, and the read would
        // sleep on.
        std::lock_guard lock(gate);
        *release = true;
    }
    opened.notify_all();
    ASSERT_TRUE(signals.WaitFor("ended"));
    EXPECT_TRUE(signals.Reports().empty());
}

// The period is a day, so the second and third reports come from the calls made here and not from
// the timer.
TEST(AlertWatch, ReadsAtOnceWhenAskedAndComparesWithANewWatchList) {
    Signals signals;
    auto reads = std::make_shared<std::atomic<std::size_t>>(0);
    AlertWatch watch(
        Scripted({WithBob(true), WithBob(false), WithBob(true)}, reads), {{"Alice"}, {}, {}, {}},
        [&](AlertReport report) { signals.Add(std::move(report)); }, AlertWatch::Timing{24h, 24h, {}});
    ASSERT_TRUE(signals.WaitForReports(1));
    watch.SetWatchList(kBob);
    watch.ReadNow();  // Bob is watched from here on, and not playing
    ASSERT_TRUE(signals.WaitForReports(2));
    watch.ReadNow();
    ASSERT_TRUE(signals.WaitForReports(3));
    watch.Stop();
    const std::vector<AlertReport> reports = signals.Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[0].Snapshot.Friends.empty()) << "Bob was no friend yet";
    EXPECT_TRUE(reports[1].Alerts.empty());
    // Bob was missing from the second read and is back in the third, under the same watch list,
    // which makes exactly one alert.
    ASSERT_EQ(reports[2].Alerts.size(), 1u);
    EXPECT_EQ(reports[2].Alerts[0].Text, "Forgotten Hope 2 on Kestrel Ridge (31/64)");
}

TEST(AlertWatch, ReadsNothingWhileNothingIsWatchedAndAtOnceWhenSomethingIs) {
    struct Case {
        const char* Name;
        AlertWatchList Watch;
        bool Watches;
    };
    // WatchAt is left at its default, which does not count as watching; the copy below gets 24 and
    // does.
    Favourite unwatched{"10.0.0.1", 16567, 29900};
    Favourite watched = unwatched;
    watched.WatchAt = 24;
    const Case cases[] = {
        {"no friend, no favourite", {}, false},
        {"a favourite without a count", {{}, {}, {unwatched}, {}}, false},
        {"a friend", kBob, true},
        {"a muted friend, still listed as playing", {{"Bob"}, {"Bob"}, {}, {}}, true},
        {"a watched favourite", {{}, {}, {unwatched, watched}, {}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(WatchesSomething(c.Watch), c.Watches) << c.Name;

    Signals signals;
    auto reads = std::make_shared<std::atomic<std::size_t>>(0);
    AlertWatch watch(
        Scripted({WithBob(true), WithBob(false), WithBob(true)}, reads), {{}, {}, {unwatched}, {}},
        [&](AlertReport report) { signals.Add(std::move(report)); }, AlertWatch::Timing{0ms, 0ms, {}});
    // With no period at all, a watch that read would report without end.
    ASSERT_TRUE(signals.WaitForReports(1));
    watch.ReadNow();
    ASSERT_TRUE(signals.WaitForReports(2));
    EXPECT_EQ(reads->load(), 0u) << "nothing to tell of, nothing read";
    EXPECT_TRUE(signals.Reports()[0].Snapshot.Friends.empty());
    watch.SetWatchList(kBob);  // wakes the watch: Bob is playing, learnt, then gone, then back
    // The first two reports came without a read. The next three carry the script's reads, so
    // reports[2] has Bob playing, reports[3] has him gone and reports[4] has him back.
    ASSERT_TRUE(signals.WaitForReports(5));
    watch.Stop();
    const std::vector<AlertReport> reports = signals.Reports();
    // At least three, not exactly: with no period the watch may read again before Stop takes hold.
    EXPECT_GE(reads->load(), 3u);
    EXPECT_TRUE(reports[2].Alerts.empty()) << "the first read only learns";
    EXPECT_EQ(reports[2].Snapshot.Friends.size(), 1u);
    ASSERT_EQ(reports[4].Alerts.size(), 1u);
    EXPECT_EQ(reports[4].Alerts[0].Title, "Bob is playing");
}

TEST(ReadListsForAlerts, ReadsThroughTheSharedCacheAndCopiesNoList) {
    // A clock that stands still: the cache's entries stay fresh, and the watch's read
    // must take them rather than ask the lists.
    auto cache = std::make_shared<ListCache>([] { return std::uint64_t{100'000}; });
    const std::vector<ListSource> sources = {{"BF2", "http://127.0.0.1:9/list", ""},
                                             {"FH2", "http://127.0.0.1:9/fh2", "fh2"}};
    // ReadAt equals the cache clock's value, so this result has an age of zero.
    ListResult game;
    game.Servers = WithBob(true).Servers;
    game.ReadAt = 100'000;
    ListResult unread;
    unread.Error = "The server list could not be read: no answer";
    const auto cachedGame = cache->Get(sources[0].Url, [&] { return game; });
    (void)cache->Get(sources[1].Url, [&] { return unread; });

    const std::atomic<bool> cancel{false};
    const AlertRead read = ReadListsForAlerts(cache, sources)(kBob, cancel);
    EXPECT_TRUE(read.Error.empty()) << read.Error;
    ASSERT_EQ(read.Lists.size(), 2u);
    EXPECT_EQ(read.Lists[0], cachedGame) << "the cache's own result";
    // One list of the two is enough for a read without an error; these flags, in the order of the
    // sources, tell which one it was.
    EXPECT_EQ(read.ListRead, (std::vector<bool>{true, false}));
    EXPECT_EQ(read.Sources[1].OnlyMod, "fh2");
    // What the comparison makes of it: Bob on the game's list, the mod's list unread.
    const AlertOutcome outcome = CompareReads({}, read, kBob);
    // The comparison starts from an empty earlier state, as a first read does, and still lists Bob
    // as playing.
    ASSERT_EQ(outcome.Snapshot.Friends.size(), 1u);
    EXPECT_EQ(outcome.Snapshot.Friends[0].ServerText, "Forgotten Hope 2 on Kestrel Ridge (31/64)");

    // Neither list read: the read failed, and says why.
    auto failing = std::make_shared<ListCache>([] { return std::uint64_t{100'000}; });
    (void)failing->Get(sources[0].Url, [&] { return unread; });
    (void)failing->Get(sources[1].Url, [&] { return unread; });
    const AlertRead failed = ReadListsForAlerts(failing, sources)(kBob, cancel);
    // Only a piece of the message is looked for, so the words around it may change without failing
    // the test.
    EXPECT_NE(failed.Error.find("could not be read"), std::string::npos) << failed.Error;
    EXPECT_TRUE(failed.Lists.empty());
}

}  // namespace

}  // namespace gw::servers
