#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "servers/Favourites.h"
#include "servers/ListFetch.h"
#include "servers/Pinger.h"
#include "servers/ServerList.h"

namespace gw::servers {

// One row of the servers window: a listed server or a favourite, what it said when
// asked directly, and the installed mod it runs.
struct ServerRow {
    ListedServer Listed{};  // for a favourite missing from the list: its address and ports alone
    bool OnList = false;
    bool Favourite = false;
    std::optional<ServerStatus> Status{};  // its own answer; none while unanswered
    std::string InstalledMod{};            // the installed mod's folder; empty: not joinable
    int Friends = 0;                       // the player's friends on it, as the window found them

    // The mod the server runs: the list's word, else its own answer's.
    [[nodiscard]] std::string Mod() const;
    [[nodiscard]] bool HasPassword() const { return Listed.Password || (Status && Status->Password); }
};

// The rows for a list and the favourites: every listed server, marked when it is a
// favourite, then the favourites not on the list (asked on their stored query port).
// InstalledMod is set from the list's mod where it names an installed one.
std::vector<ServerRow> MakeRows(const std::vector<ListedServer>& listed, const std::vector<Favourite>& favourites,
                                const std::vector<std::string>& installedFolders);

// Gives a row its server's answer, and the installed mod that answer names when the
// list named none.
void ApplyStatus(ServerRow& row, const ServerStatus& status, const std::vector<std::string>& installedFolders);

// The installed folder among `installedFolders` that is `mod`, letter case ignored;
// empty when none is.
std::string InstalledFolderFor(const std::string& mod, const std::vector<std::string>& installedFolders);

// Reads the list and asks every server directly, on a thread of its own, and reports
// through the callbacks, which run on that thread (the window posts what they give to
// its own thread). Cancel, a new Refresh or the object's end stop the reports at once:
// after they return no callback runs or is running. A callback must not call the
// browser itself.
class ServerBrowser {
public:
    struct Options {
        std::string ListUrl = DefaultListUrl;
        std::vector<std::string> InstalledFolders;
        std::vector<Favourite> Favourites;
        FetchLimits Fetch;
        PingOptions Ping;
    };
    struct Events {
        // Once per refresh: the list's result (its Error says why it could not be
        // read; the favourites are there all the same) and the rows, unanswered.
        std::function<void(const ListResult&, std::vector<ServerRow>)> OnList;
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
    struct Round;
    std::shared_ptr<ListCache> cache_;
    Events events_;
    std::shared_ptr<Round> round_;
};

}  // namespace gw::servers
