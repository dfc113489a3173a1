#include "servers/ModActivityReader.h"

#include <utility>

namespace gw::servers {

ModActivityReader::ModActivityReader(std::shared_ptr<ListCache> cache, Report report)
    : cache_(std::move(cache)), report_(std::move(report)) {}

ModActivityReader::~ModActivityReader() = default;

void ModActivityReader::Cancel() { rounds_.Cancel(); }

void ModActivityReader::Read(const std::string& listUrl, std::vector<std::string> installedFolders,
                             std::vector<std::string> friends, const FetchLimits& limits,
                             const std::string& fh2ListUrl) {
    std::vector<ListSource> sources = ListSourcesFor(listUrl, fh2ListUrl, installedFolders);
    // The thread owns copies of all it uses.
    rounds_.Start([cache = cache_, report = report_, sources = std::move(sources),
                   folders = std::move(installedFolders), friends = std::move(friends),
                   limits](gw::ReportRound& round) {
        std::optional<std::vector<ModActivity>> counts;
        try {
            const std::vector<std::shared_ptr<const ListResult>> lists = ReadListsTogether(*cache, sources, limits);
            counts = CountListsActivity(sources, lists, folders, FriendFinder(friends));
        } catch (...) {
            // Whatever went wrong (memory, say), nothing is known.
        }
        round.Report([&] {
            if (report) report(std::move(counts), round.Token());
        });
    });
}

}  // namespace gw::servers
