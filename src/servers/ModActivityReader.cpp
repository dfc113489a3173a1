#include "servers/ModActivityReader.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "system/Error.h"

namespace gw::servers {

// One read's report. `Cancelled` is looked at before the report; the mutex makes the
// report and its cancelling exclusive.
struct ModActivityReader::Round {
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

ModActivityReader::ModActivityReader(std::shared_ptr<ListCache> cache, Report report)
    : cache_(std::move(cache)), report_(std::move(report)) {}

ModActivityReader::~ModActivityReader() { Cancel(); }

void ModActivityReader::Cancel() {
    if (round_) round_->Cancel();
    round_.reset();
}

void ModActivityReader::Read(const std::string& listUrl, std::vector<std::string> installedFolders,
                             std::vector<std::string> friends, const FetchLimits& limits,
                             const std::string& fh2ListUrl) {
    Cancel();
    auto round = std::make_shared<Round>();
    std::vector<ListSource> sources = ListSourcesFor(listUrl, fh2ListUrl, installedFolders);
    // The thread owns copies of all it uses, so nobody waits for it to end.
    auto work = [round, cache = cache_, report = report_, sources = std::move(sources),
                 folders = std::move(installedFolders), friends = std::move(friends), limits] {
        std::optional<std::vector<ModActivity>> counts;
        try {
            const std::vector<std::shared_ptr<const ListResult>> lists = ReadListsTogether(*cache, sources, limits);
            counts = CountListsActivity(sources, lists, folders, FriendFinder(friends));
        } catch (...) {
            // Nothing may leave a thread: whatever went wrong (memory, say), nothing is known.
        }
        try {
            round->Report([&] {
                if (report) report(std::move(counts), Cancelled(round, &round->Cancelled));
            });
        } catch (...) {
        }
    };
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& e) {
        throw gw::Error(std::string("Cannot read the server list: ") + e.what());
    }
    round_ = std::move(round);
}

}  // namespace gw::servers
