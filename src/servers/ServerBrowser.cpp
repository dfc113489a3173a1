#include "servers/ServerBrowser.h"

#include <chrono>
#include <map>
#include <set>

#include "catalogue/Mod.h"
#include "system/Error.h"

namespace gw::servers {

ListRows MakeRows(const std::vector<ListedServer>& listed, const std::vector<Favourite>& favourites,
                  const std::vector<std::string>& installedFolders, const std::vector<RecentServer>& recent) {
    ListRows result;
    std::vector<ServerRow>& rows = result.Rows;
    // The favourites are few; the list may be long. Each listed server looks itself up
    // among the favourites, never the other way round.
    using Address = std::pair<std::string, unsigned short>;
    std::map<Address, bool> favouriteListed;  // a favourite's address: whether the list has it
    for (const Favourite& favourite : favourites) favouriteListed.emplace(Address{favourite.Ip, favourite.Port}, false);
    std::size_t kept = 0;
    for (const ListedServer& server : listed)
        if (server.GameVariant.empty() || !InstalledFolderFor(server.GameVariant, installedFolders).empty()) ++kept;
    rows.reserve(kept + favourites.size());
    for (const ListedServer& server : listed) {
        auto favourite = favouriteListed.find(Address{server.Ip, server.Port});
        if (favourite != favouriteListed.end()) favourite->second = true;
        std::string installed = InstalledFolderFor(server.GameVariant, installedFolders);
        if (!server.GameVariant.empty() && installed.empty()) {
            ++result.OfOtherMods;
            continue;
        }
        ServerRow& row = rows.emplace_back();
        row.Listed = server;
        row.OnList = true;
        row.Favourite = favourite != favouriteListed.end();
        row.InstalledMod = std::move(installed);
    }
    std::set<Address> added;
    for (const Favourite& favourite : favourites) {
        if (favouriteListed.at({favourite.Ip, favourite.Port}) || !added.emplace(favourite.Ip, favourite.Port).second)
            continue;
        ServerRow row;
        row.Listed.Ip = favourite.Ip;
        row.Listed.Port = favourite.Port;
        row.Listed.QueryPort = favourite.QueryPort;
        row.Favourite = true;
        rows.push_back(std::move(row));
    }
    if (recent.empty()) return result;
    std::map<Address, std::size_t> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) rowOf.emplace(Address{rows[i].Listed.Ip, rows[i].Listed.Port}, i);
    for (const RecentServer& server : recent) {
        const Address address{server.Ip, server.Port};
        if (auto known = rowOf.find(address); known != rowOf.end()) {
            ServerRow& row = rows[known->second];
            if (row.LastPlayed == 0) row.LastPlayed = server.PlayedAt;
            continue;
        }
        // A server of a mod no longer installed stays out of sight, as on the list.
        std::string installed = InstalledFolderFor(server.ModFolder, installedFolders);
        if (installed.empty()) continue;
        rowOf.emplace(address, rows.size());
        ServerRow& row = rows.emplace_back();
        row.Listed.Ip = server.Ip;
        row.Listed.Port = server.Port;
        row.Listed.QueryPort = server.QueryPort;
        row.InstalledMod = std::move(installed);
        row.LastPlayed = server.PlayedAt;
    }
    return result;
}

std::vector<QueryTarget> QueryTargetsOf(const std::vector<ServerRow>& rows) {
    std::vector<QueryTarget> targets;
    targets.reserve(rows.size());
    std::map<std::string, std::size_t> askedAt;  // an address: how many of its ports are asked
    for (const ServerRow& row : rows) {
        QueryTarget& target = targets.emplace_back(QueryTarget{row.Listed.Ip, 0});
        if (row.Listed.QueryPort == 0 || !CanBeGameServer(row.Listed.Ip)) continue;
        std::size_t& asked = askedAt[row.Listed.Ip];
        if (asked == MaxPortsAskedPerAddress) continue;
        ++asked;
        target.QueryPort = row.Listed.QueryPort;
    }
    return targets;
}

ServerBrowser::ServerBrowser(std::shared_ptr<ListCache> cache, Events events)
    : cache_(std::move(cache)), events_(std::move(events)) {}

ServerBrowser::~ServerBrowser() = default;

void ServerBrowser::Cancel() { rounds_.Cancel(); }

void ServerBrowser::Refresh(const Options& options) {
    // The thread owns copies of all it uses: a window closed meanwhile takes nothing
    // from under it.
    auto work = [cache = cache_, events = events_, options](gw::ReportRound& round) {
        // Not cancelled with the round: the read's result is kept for the next round,
        // which waits for it rather than asking the list again.
        const std::vector<ListSource> sources = ListSourcesFor(options.ListUrl, options.Fh2ListUrl,
                                                               options.InstalledFolders);
        std::vector<std::shared_ptr<const ListResult>> lists = ReadListsTogether(*cache, sources, options.Fetch);
        // A round given up while the lists were read ends here: nothing more is made.
        if (round.IsCancelled()) return;
        CombinedList list = CombineLists(sources, lists);
        lists.clear();
        ListRows made = MakeRows(list.Servers, options.Favourites, options.InstalledFolders, options.Recent);
        const std::vector<QueryTarget> targets = QueryTargetsOf(made.Rows);
        const ListSummary summary{.Error = std::move(list.Error),
                                  .Unread = std::move(list.Unread),
                                  .Listed = list.Servers.size(),
                                  .Cut = list.Cut,
                                  .OfOtherMods = made.OfOtherMods,
                                  .ReadAt = list.ReadAt};
        list = {};
        round.Report([&] {
            if (events.OnList) events.OnList(summary, std::move(made.Rows));
        });

        // Answers go out in small bundles, so the window's thread takes them in a few
        // short steps rather than one message per server.
        std::vector<std::pair<std::size_t, ServerStatus>> pending;
        auto lastFlush = std::chrono::steady_clock::now();
        auto flush = [&] {
            if (pending.empty()) return;
            round.Report([&] {
                if (events.OnAnswers) events.OnAnswers(std::move(pending));
            });
            pending.clear();
            lastFlush = std::chrono::steady_clock::now();
        };
        auto flushWhenDue = [&] {
            if (std::chrono::steady_clock::now() - lastFlush >= std::chrono::milliseconds(50)) flush();
        };
        try {
            AskServersForStatus(
                targets, options.Ping,
                [&](std::size_t index, const ServerStatus& status) {
                    pending.emplace_back(index, status);
                    flushWhenDue();
                },
                &round.Flag(),
                // Answers gathered while no other comes go out when their 50 ms are
                // over, not with the next answer or at the deadline.
                flushWhenDue);
        } catch (const gw::Error&) {
            // Without a socket no server answers: the rows stay without a ping.
        }
        flush();
        round.Report([&] {
            if (events.OnDone) events.OnDone();
        });
    };
    rounds_.Start([work = std::move(work), events = events_](gw::ReportRound& round) {
        try {
            work(round);
        } catch (...) {
            // Whatever went wrong (memory, say), the window hears that the round is
            // over rather than waiting for ever.
            round.Report([&] {
                if (events.OnDone) events.OnDone();
            });
        }
    });
}

}  // namespace gw::servers
