#include "servers/ServerBrowser.h"

#include <chrono>
#include <map>
#include <system_error>
#include <thread>

#include "servers/Join.h"
#include "system/Error.h"

namespace gw::servers {

std::string ServerRow::Mod() const { return !Listed.GameVariant.empty() || !Status ? Listed.GameVariant : Status->Mod; }

std::string InstalledFolderFor(const std::string& mod, const std::vector<std::string>& installedFolders) {
    if (mod.empty()) return {};
    for (const std::string& folder : installedFolders)
        if (SameModFolder(folder, mod)) return folder;
    return {};
}

std::vector<ServerRow> MakeRows(const std::vector<ListedServer>& listed, const std::vector<Favourite>& favourites,
                                const std::vector<std::string>& installedFolders) {
    std::vector<ServerRow> rows;
    std::map<std::pair<std::string, unsigned short>, std::size_t> rowOf;
    for (const ListedServer& server : listed) {
        ServerRow row;
        row.Listed = server;
        row.OnList = true;
        row.InstalledMod = InstalledFolderFor(server.GameVariant, installedFolders);
        rowOf.emplace(std::make_pair(server.Ip, server.Port), rows.size());
        rows.push_back(std::move(row));
    }
    for (const Favourite& favourite : favourites) {
        auto found = rowOf.find({favourite.Ip, favourite.Port});
        if (found != rowOf.end()) {
            rows[found->second].Favourite = true;
            continue;
        }
        ServerRow row;
        row.Listed.Ip = favourite.Ip;
        row.Listed.Port = favourite.Port;
        row.Listed.QueryPort = favourite.QueryPort;
        row.Favourite = true;
        rowOf.emplace(std::make_pair(favourite.Ip, favourite.Port), rows.size());
        rows.push_back(std::move(row));
    }
    return rows;
}

void ApplyStatus(ServerRow& row, const ServerStatus& status, const std::vector<std::string>& installedFolders) {
    row.Status = status;
    // A favourite's stored usual query port may be another server's of the same host.
    const bool queryPortKnown = row.OnList || row.Listed.QueryPort != DefaultQueryPort;
    if (!AnswerSpeaksFor(status, row.Listed.Port, queryPortKnown)) row.Status->Mod.clear();
    if (row.Listed.GameVariant.empty()) row.InstalledMod = InstalledFolderFor(row.Status->Mod, installedFolders);
}

// One refresh's reports. `Cancelled` is looked at by the thread between its steps;
// the mutex makes a report and its cancelling exclusive.
struct ServerBrowser::Round {
    std::atomic<bool> Cancelled{false};
    std::mutex Reporting;

    template <typename F>
    void Report(F&& report) {
        std::lock_guard lock(Reporting);
        if (!Cancelled) report();
    }
    void Cancel() {
        Cancelled = true;
        std::lock_guard lock(Reporting);
    }
};

ServerBrowser::ServerBrowser(std::shared_ptr<ListCache> cache, Events events)
    : cache_(std::move(cache)), events_(std::move(events)) {}

ServerBrowser::~ServerBrowser() { Cancel(); }

void ServerBrowser::Cancel() {
    if (round_) round_->Cancel();
    round_.reset();
}

void ServerBrowser::Refresh(const Options& options) {
    Cancel();
    auto round = std::make_shared<Round>();
    // The thread owns copies of all it uses: a window closed meanwhile takes nothing
    // from under it, and nobody waits for it to end (a list read ends by its deadline).
    auto work = [round, cache = cache_, events = events_, options] {
        // Not cancelled with the round: the read's result is kept for the next round,
        // which waits for it rather than asking the list again.
        ListResult list = cache->Get([&] { return ReadServerList(options.ListUrl, options.Fetch); });
        std::vector<ServerRow> rows = MakeRows(list.Servers, options.Favourites, options.InstalledFolders);
        std::vector<QueryTarget> targets;
        for (const ServerRow& row : rows) targets.push_back({row.Listed.Ip, row.Listed.QueryPort});
        round->Report([&] {
            if (events.OnList) events.OnList(list, rows);
        });

        // Answers go out in small bundles, so the window's thread takes them in a few
        // short steps rather than one message per server.
        std::vector<std::pair<std::size_t, ServerStatus>> pending;
        auto lastFlush = std::chrono::steady_clock::now();
        auto flush = [&] {
            if (pending.empty()) return;
            round->Report([&] {
                if (events.OnAnswers) events.OnAnswers(std::move(pending));
            });
            pending.clear();
            lastFlush = std::chrono::steady_clock::now();
        };
        auto flushWhenDue = [&] {
            if (std::chrono::steady_clock::now() - lastFlush >= std::chrono::milliseconds(50)) flush();
        };
        try {
            QueryServers(
                targets, options.Ping,
                [&](std::size_t index, const ServerStatus& status) {
                    pending.emplace_back(index, status);
                    flushWhenDue();
                },
                &round->Cancelled,
                // Answers gathered while no other comes go out when their 50 ms are
                // over, not with the next answer or at the deadline.
                flushWhenDue);
        } catch (const gw::Error&) {
            // Without a socket no server answers: the rows stay without a ping.
        }
        flush();
        round->Report([&] {
            if (events.OnDone) events.OnDone();
        });
    };
    try {
        std::thread([work = std::move(work), round, events = events_] {
            try {
                work();
            } catch (...) {
                // Nothing may leave a thread. Whatever went wrong (memory, say), the
                // window hears that the round is over rather than waiting for ever.
                try {
                    round->Report([&] {
                        if (events.OnDone) events.OnDone();
                    });
                } catch (...) {
                }
            }
        }).detach();
    } catch (const std::system_error& e) {
        throw gw::Error(std::string("Cannot read the server list: ") + e.what());
    }
    round_ = std::move(round);
}

}  // namespace gw::servers
