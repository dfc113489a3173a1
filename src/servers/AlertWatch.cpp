/*
 * Runs a background loop that reads the server lists, gives each read and the state kept so far to
 * CompareReads, and reports the outcome. The owner's thread and the loop share one block with a
 * mutex: the owner sets flags or a new watch list there and wakes the loop, which copies the list
 * at the start of a round and holds no lock while it reads or reports. The comparison state
 * belongs to the loop alone. The last part builds a read function for this loop, which goes
 * through the list cache first and then asks the favourites missing from the lists.
 */
#include "servers/AlertWatch.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "servers/query/PlayersQuery.h"
#include "system/Error.h"

namespace gw::servers {

AlertWatch::AlertWatch(Read read, AlertWatchList watch, Report report, Timing timing)
    : shared_(std::make_shared<Shared>()) {
    shared_->Watch = std::move(watch);
    try {
        // The thread owns its copies and a share in the block, and never refers to this object, so
        // the AlertWatch can be destroyed while a read that Stop detached goes on.
        thread_ = std::thread([shared = shared_, read = std::move(read), report = std::move(report),
                               timing = std::move(timing)] { Run(shared, read, report, timing); });
    } catch (const std::system_error& e) {
        throw gw::Error(std::string("The alerts could not be started: ") + e.what());
    }
}

AlertWatch::~AlertWatch() { Stop(); }

bool WatchesSomething(const AlertWatchList& watch) noexcept {
    return !watch.Friends.empty() || std::any_of(watch.Favourites.begin(), watch.Favourites.end(),
                                                 [](const Favourite& favourite) { return favourite.WatchAt > 0; });
}

void AlertWatch::SetWatchList(AlertWatchList watch) {
    {
        std::lock_guard lock(shared_->Mutex);
        // Compared before the old list is replaced. Going from an empty list to one friend asks
        // for a read at once; going from one friend to two leaves the new list for the next round.
        if (!WatchesSomething(shared_->Watch) && WatchesSomething(watch)) shared_->ReadAtOnce = true;
        shared_->Watch = std::move(watch);
    }
    shared_->Wake.notify_all();
}

void AlertWatch::ReadNow() {
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->ReadAtOnce = true;
    }
    shared_->Wake.notify_all();
}

void AlertWatch::Stop() {
    bool reading = false;
    {
        std::lock_guard lock(shared_->Mutex);
        shared_->Stopping = true;
        // Taken under the same lock that sets Stopping: the loop has either marked its read
        // already, or will see Stopping before it starts one.
        reading = shared_->Reading;
    }
    shared_->Wake.notify_all();
    shared_->Round.Cancel();
    // An earlier Stop has already joined or detached the thread, as when the destructor follows
    // one.
    if (!thread_.joinable()) return;
    // Once Stopping is set no read starts; one under way holds only what it shares.
    if (reading)
        thread_.detach();
    else
        thread_.join();
}

std::uint64_t AlertWatch::UnixSeconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

void AlertWatch::Run(const std::shared_ptr<Shared>& shared, const Read& read, const Report& report,
                     const Timing& timing) {
    AlertState state;
    for (;;) {
        AlertWatchList watch;
        {
            std::lock_guard lock(shared->Mutex);
            if (shared->Stopping) return;
            shared->Reading = true;
            // Cleared before the read, not after it: a ReadNow that comes during the read stays
            // set and ends the following wait at once.
            shared->ReadAtOnce = false;
            watch = shared->Watch;
        }
        if (!WatchesSomething(watch)) {
            // Nothing to tell of: the menu learns that nobody is watched, and the list is
            // not read until someone is; the state starts again then.
            state = {};
            shared->Round.Report([&] { report(AlertReport{}); });
            std::unique_lock lock(shared->Mutex);
            shared->Reading = false;
            // There is no time limit here: with nothing watched, only Stop or a request for a read
            // ends the wait.
            shared->Wake.wait(lock, [&] { return shared->Stopping || shared->ReadAtOnce; });
            if (shared->Stopping) return;
            continue;
        }
        AlertRead got;
        try {
            got = read(watch, shared->Round.Flag());
        } catch (const std::exception& e) {
            got = {};
            got.Error = e.what();
        } catch (...) {
            got = {};
            got.Error = "The server list could not be read.";
        }
        {
            std::lock_guard lock(shared->Mutex);
            // From here on Stop joins the thread instead of detaching it, through the comparison,
            // the report and the wait.
            shared->Reading = false;
            if (shared->Stopping) return;
        }
        AlertReport done;
        try {
            AlertOutcome outcome = CompareReads(state, got, watch);
            // Kept before the report runs, so that a report that throws does not make the next
            // read raise the same alerts again.
            state = std::move(outcome.State);
            const std::uint64_t now = timing.Now ? timing.Now() : UnixSeconds();
            for (Alert& alert : outcome.Alerts) alert.At = now;
            done.Alerts = std::move(outcome.Alerts);
            if (got.Error.empty()) done.Snapshot = std::move(outcome.Snapshot);
            done.Error = got.Error;
            done.NextReadIn = got.Error.empty() ? timing.Period : timing.FailureWait;
            shared->Round.Report([&] { report(std::move(done)); });
        } catch (...) {
            // Nothing may leave the thread; a report that fails costs that read alone.
        }
        // The read's servers are not kept through the wait: the state holds what counts.
        const bool failed = !got.Error.empty();
        got = {};
        std::unique_lock lock(shared->Mutex);
        // The condition is tested before sleeping, so a request made during the read is not lost.
        // wait_for gives false when the time runs out, which starts the next round just as
        // ReadAtOnce does.
        if (shared->Wake.wait_for(lock, failed ? timing.FailureWait : timing.Period,
                                  [&] { return shared->Stopping || shared->ReadAtOnce; }) &&
            shared->Stopping)
            return;
    }
}

namespace {

bool Listed(const AlertRead& read, const Favourite& favourite) {
    auto on = [&](const std::vector<ListedServer>& servers) {
        return std::any_of(servers.begin(), servers.end(), [&](const ListedServer& server) {
            return server.Ip == favourite.Ip && server.Port == favourite.Port;
        });
    };
    // A list that failed counts as not holding the favourite, which is then asked directly.
    return on(read.Servers) || std::any_of(read.Lists.begin(), read.Lists.end(), [&](const auto& list) {
               return list && list->Error.empty() && on(list->Servers);
           });
}

// The favourite as its own answer gives it, when that answer speaks for it.
std::optional<ListedServer> AskedDirectly(const Favourite& favourite, int deadlineMs, const std::atomic<bool>& cancel) {
    std::optional<PlayersReply> reply;
    try {
        reply = AskServerForPlayers({favourite.Ip, favourite.QueryPort}, deadlineMs, &cancel);
    } catch (const gw::Error&) {
        return std::nullopt;  // no socket: as a server that does not answer
    }
    if (!reply) return std::nullopt;
    // A favourite's query port is its own: what answers there speaks for it, unless it
    // says it serves another game port.
    if (reply->GamePort && *reply->GamePort != favourite.Port) return std::nullopt;
    ListedServer server;
    server.Ip = favourite.Ip;
    server.Port = favourite.Port;
    server.QueryPort = favourite.QueryPort;
    server.Name = reply->Status.Name;
    server.Players = reply->Status.Players;
    server.MaxPlayers = reply->Status.MaxPlayers;
    server.MapName = reply->Status.Map;
    server.GameType = reply->Status.GameType;
    server.GameVariant = reply->Status.Mod;
    server.Password = reply->Status.Password;
    server.Roster = std::move(reply->Players);
    return server;
}

}  // namespace

AlertWatch::Read ReadListsForAlerts(std::shared_ptr<ListCache> cache, std::vector<ListSource> sources,
                                    FetchLimits limits, int queryDeadlineMs) {
    return [cache = std::move(cache), sources = std::move(sources), limits, queryDeadlineMs](
               const AlertWatchList& watch, const std::atomic<bool>& cancel) {
        std::vector<std::shared_ptr<const ListResult>> results = ReadListsTogether(*cache, sources, limits);
        AlertRead read;
        read.Sources = sources;
        for (const auto& result : results) read.ListRead.push_back(result && result->Error.empty());
        // With two lists and one failed, the read goes on with the other; with both failed it ends
        // here, before any favourite is asked.
        if (std::none_of(read.ListRead.begin(), read.ListRead.end(), [](bool wasRead) { return wasRead; })) {
            read.Error = CombineLists(sources, results).Error;  // no servers to copy
            if (read.Error.empty()) read.Error = "The server list could not be read.";
            return read;
        }
        read.Lists = std::move(results);
        // Asked one after another, watched or not: three silent ones can take about 3 times 1500
        // ms, or 4.5 s, at the default deadline, so cancel is looked at before each.
        for (const Favourite& favourite : watch.Favourites) {
            if (cancel) break;
            if (Listed(read, favourite)) continue;
            if (std::optional<ListedServer> server = AskedDirectly(favourite, queryDeadlineMs, cancel))
                read.Servers.push_back(std::move(*server));
        }
        return read;
    };
}

}  // namespace gw::servers
