#include "servers/FriendFinder.h"

#include <algorithm>

#include "settings/Friends.h"

namespace gw::servers {

FriendFinder::FriendFinder(const std::vector<std::string>& friends) {
    for (const std::string& name : friends) {
        if (name.empty()) continue;
        if (byFoldedName_.try_emplace(settings::FoldFriendName(name), names_.size()).second) names_.push_back(name);
    }
}

const std::string* FriendFinder::FriendOf(std::string_view playerName) const {
    if (names_.empty() || playerName.empty()) return nullptr;
    const std::string folded = settings::FoldFriendName(playerName);
    std::string_view rest = folded;
    for (;;) {
        auto found = byFoldedName_.find(std::string(rest));
        if (found != byFoldedName_.end()) return &names_[found->second];
        std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) return nullptr;
        rest.remove_prefix(blank + 1);
    }
}

bool FriendFinder::IsFriend(const Player& player) const { return !player.Bot && FriendOf(player.Name) != nullptr; }

std::size_t FriendFinder::FriendsOn(const Roster& roster) const {
    if (names_.empty()) return 0;
    return static_cast<std::size_t>(std::count_if(roster.Players.begin(), roster.Players.end(),
                                                  [this](const Player& player) { return IsFriend(player); }));
}

}  // namespace gw::servers
