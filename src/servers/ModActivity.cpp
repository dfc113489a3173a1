#include "servers/ModActivity.h"

#include <algorithm>
#include <map>
#include <optional>

#include "catalogue/Mod.h"

namespace gw::servers {

int PlayersOn(const ListedServer& server) {
    if (server.Players) return *server.Players;
    return static_cast<int>(std::ranges::count_if(server.Roster.Players, [](const Player& p) { return !p.Bot; }));
}

std::vector<ModActivity> CountModActivity(const std::vector<ListedServer>& servers,
                                          const std::vector<std::string>& installedFolders,
                                          const FriendFinder& friends) {
    std::vector<ModActivity> counts(installedFolders.size());
    // A list names few mods for many servers: each name is matched with the folders once.
    std::map<std::string, std::optional<std::size_t>> folderOf;
    for (const ListedServer& server : servers) {
        if (server.GameVariant.empty()) continue;
        auto [found, added] = folderOf.try_emplace(server.GameVariant);
        if (added) {
            for (std::size_t i = 0; i < installedFolders.size() && !found->second; ++i)
                if (catalogue::SameModFolder(installedFolders[i], server.GameVariant)) found->second = i;
        }
        if (!found->second) continue;
        ModActivity& activity = counts[*found->second];
        ++activity.Servers;
        activity.Players += PlayersOn(server);
        if (!friends.Empty()) activity.Friends += static_cast<int>(friends.FriendsOn(server.Roster));
    }
    return counts;
}

namespace {
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
}  // namespace

std::string ModActivityText(const ModActivity& activity) {
    if (!activity.Known) return {};
    if (activity.Servers == 0) return "No servers online";
    std::string text = activity.Players == 0 ? Counted(activity.Servers, "server", "servers") + ", no one playing"
                                             : std::to_string(activity.Players) + " playing on " +
                                                   Counted(activity.Servers, "server", "servers");
    if (activity.Friends > 0) text += ", " + Counted(activity.Friends, "friend", "friends");
    return text;
}

}  // namespace gw::servers
