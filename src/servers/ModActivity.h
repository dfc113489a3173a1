#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "servers/ListFetch.h"
#include "servers/ServerList.h"

namespace gw::servers {

// Who is playing one installed mod right now, as the list tells it.
struct ModActivity {
    int Servers = 0;  // listed servers that run it
    int Players = 0;  // the players on them
    int Friends = 0;  // the player's friends among them

    bool operator==(const ModActivity&) const = default;
};

// The players a listed server has: the list's count, none when it gives none.
int PlayersOn(const ListedServer& server);

// For each folder of `installedFolders`, in their order, the servers of `servers`
// whose mod ("gameVariant") is that folder, letter case ignored, and the players on
// them. A server naming no mod, or one that is not installed, counts for none.
std::vector<ModActivity> CountModActivity(const std::vector<ListedServer>& servers,
                                          const std::vector<std::string>& installedFolders);

// The line the main window shows for a mod: "212 playing on 9 servers", "9 servers,
// no one playing" or "No servers online", with ", 2 friends" after it when friends
// play.
std::string ModActivityText(const ModActivity& activity);

// Reads the list through the cache the servers window shares (so its rate limit holds
// for both) and counts who plays each installed mod, on a thread of its own. The report
// runs on that thread once per read: the counts by folder, or none when the list could
// not be read. Cancel, a new Read or the object's end stop the report at once: after
// they return no report runs or is running. A read in flight is abandoned, never
// waited for (the list's own deadline ends it), and its result stays in the cache.
class ModActivityReader {
public:
    using Report = std::function<void(std::optional<std::vector<ModActivity>>)>;

    ModActivityReader(std::shared_ptr<ListCache> cache, Report report);
    ModActivityReader(const ModActivityReader&) = delete;
    ModActivityReader& operator=(const ModActivityReader&) = delete;
    ~ModActivityReader();

    // Starts a read of the list at `listUrl`, stopping the report of the one before.
    // Throws gw::Error when no thread can be started.
    void Read(const std::string& listUrl, std::vector<std::string> installedFolders, const FetchLimits& limits = {});
    void Cancel();

private:
    struct Round;
    std::shared_ptr<ListCache> cache_;
    Report report_;
    std::shared_ptr<Round> round_;
};

}  // namespace gw::servers
