#include "servers/ListsActivity.h"

namespace gw::servers {

std::optional<std::vector<ModActivity>> CountListsActivity(
    const std::vector<ListSource>& sources, const std::vector<std::shared_ptr<const ListResult>>& results,
    const std::vector<std::string>& installedFolders, const FriendFinder& friends) {
    const CombinedList combined = CombineLists(sources, results);
    if (!combined.Error.empty()) return std::nullopt;
    std::vector<ModActivity> counts = CountModActivity(combined.Servers, installedFolders, friends);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (ListReadFor(installedFolders[i], sources, results)) continue;
        counts[i] = ModActivity{.Known = false};
    }
    return counts;
}

}  // namespace gw::servers
