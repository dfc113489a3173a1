#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "servers/ListsActivity.h"
#include "servers/ModActivity.h"
#include "servers/list/ListFetch.h"
#include "system/ReportRounds.h"

namespace gw::servers {

// Reads the list through the cache the servers window shares (so its rate limit holds
// for both) and counts who plays each installed mod, on a thread of its own. The report
// runs on that thread once per read: the counts by folder, or none when the list could
// not be read, with its read's flag of being cancelled. Cancel, a new Read or the
// object's end stop the report at once: after they return no report runs or is running,
// and the flag of each read before is set. A report handed on to another thread looks
// at the flag where it is applied: it may have been handed on just before the cancel. A
// read in flight is never waited for (the list's own deadline ends it), and its result
// stays in the cache.
class ModActivityReader {
public:
    using Cancelled = gw::ReportRound::Cancelled;
    using Report = std::function<void(std::optional<std::vector<ModActivity>>, Cancelled)>;

    ModActivityReader(std::shared_ptr<ListCache> cache, Report report);
    ModActivityReader(const ModActivityReader&) = delete;
    ModActivityReader& operator=(const ModActivityReader&) = delete;
    ~ModActivityReader();

    // Starts a read of the list at `listUrl`, stopping the report of the one before;
    // `friends` (as settings::ReadFriends gives them) are counted on each mod's servers.
    // With Forgotten Hope 2 installed and `fh2ListUrl` given, that list is read too,
    // beside the other (each with the limits); a mod whose list could not be read is
    // not Known, and the report has nothing only when neither could be. Throws
    // gw::Error when no thread can be started.
    void Read(const std::string& listUrl, std::vector<std::string> installedFolders,
              std::vector<std::string> friends = {}, const FetchLimits& limits = {},
              const std::string& fh2ListUrl = {});
    void Cancel();

private:
    std::shared_ptr<ListCache> cache_;
    Report report_;
    gw::ReportRounds rounds_{"Cannot read the server list"};
};

}  // namespace gw::servers
