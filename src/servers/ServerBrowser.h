#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "servers/Favourites.h"
#include "servers/ListSources.h"
#include "servers/RecentServers.h"
#include "servers/ServerRow.h"
#include "servers/list/ListAddress.h"
#include "servers/list/ListFetch.h"
#include "servers/query/StatusQuery.h"
#include "system/ReportRounds.h"

namespace gw::servers {

// The rows of a list and the favourites, and how many listed servers run a mod that is
// not installed.
struct ListRows {
    std::vector<ServerRow> Rows{};
    std::size_t OfOtherMods = 0;
};

// The rows for a list and the favourites: every listed server whose mod is installed
// or not given, marked when it is a favourite, then the favourites not on the list
// (asked on their stored query port). A listed server of a mod that is not installed
// is only counted: it gets no row, and neither does a favourite it is, so it is never
// asked. InstalledMod is set from the list's mod where it names an installed one. The
// recent servers give their rows LastPlayed, and those neither on the list nor among
// the favourites come last, asked as favourites are, with the installed mod they
// were joined with until they answer.
ListRows MakeRows(const std::vector<ListedServer>& listed, const std::vector<Favourite>& favourites,
                  const std::vector<std::string>& installedFolders, const std::vector<RecentServer>& recent = {});

// The most game ports of one address that are asked in one round; a host running
// more is asked for the first ones, the rest are shown without a ping.
inline constexpr std::size_t MaxPortsAskedPerAddress = 64;

// What each row is asked at: its address and query port, or no query port (the row is
// not asked) once MaxPortsAskedPerAddress rows of its address were given one, and for
// an address that CanBeGameServer refuses.
std::vector<QueryTarget> QueryTargetsOf(const std::vector<ServerRow>& rows);

// Reads the lists (each through its own entry of the cache, together) and asks every
// server directly, on a thread of its own, and reports
// through the callbacks, which run on that thread (the window posts what they give to
// its own thread). A round cancelled while the list is read stops once the read is
// over, before any row is made. Cancel, a new Refresh or the object's end stop the
// reports at once:
// after they return no callback runs or is running. A callback must not call the
// browser itself.
class ServerBrowser {
public:
    struct Options {
        std::string ListUrl = DefaultListUrl;
        // Forgotten Hope 2's list, read beside the other when that mod is installed;
        // empty: none.
        std::string Fh2ListUrl{};
        std::vector<std::string> InstalledFolders;
        std::vector<Favourite> Favourites;
        std::vector<RecentServer> Recent;  // the servers joined lately, newest first
        FetchLimits Fetch;
        StatusQueryOptions Ping;
    };
    struct Events {
        // Once per refresh: what the list was (its Error says why it could not be
        // read; the favourites are there all the same) and the rows, unanswered.
        std::function<void(const ListSummary&, std::vector<ServerRow>)> OnList;
        // Answers as they arrive, a few at a time: row index and its answer.
        std::function<void(std::vector<std::pair<std::size_t, ServerStatus>>)> OnAnswers;
        // When every server has answered or the deadline passed.
        std::function<void()> OnDone;
    };

    // `cache` keeps the list's last answer between windows, for the rate limit.
    ServerBrowser(std::shared_ptr<ListCache> cache, Events events);
    ServerBrowser(const ServerBrowser&) = delete;
    ServerBrowser& operator=(const ServerBrowser&) = delete;
    ~ServerBrowser();

    // Starts a new round, stopping the reports of the one before. Throws gw::Error when
    // no thread can be started.
    void Refresh(const Options& options);
    void Cancel();

private:
    std::shared_ptr<ListCache> cache_;
    Events events_;
    gw::ReportRounds rounds_{"Cannot read the server list"};
};

}  // namespace gw::servers
