/*
 * Indexes the friends by folded name, then recognises a player by looking up ever shorter tails of
 * the name, with a hash and an equality that both ignore ASCII case.
 */
#include "servers/FriendFinder.h"

#include <algorithm>
#include <cstdint>

#include "settings/Friends.h"

namespace gw::servers {

FriendFinder::FriendFinder(const std::vector<std::string>& friends) {
    for (const std::string& name : friends) {
        if (name.empty()) continue;
        // A repeat such as "bob" after "Bob" fails the insert and adds no name, so each stored
        // number stays the place of its name in names_.
        if (byFoldedName_.try_emplace(settings::FoldFriendName(name), names_.size()).second) names_.push_back(name);
    }
}

std::size_t FriendFinder::NameHash::operator()(std::string_view name) const noexcept {
    // FNV-1a of the bytes, ASCII letters in lower case, as SameFriendName compares them.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool FriendFinder::SameName::operator()(std::string_view a, std::string_view b) const noexcept {
    return settings::SameFriendName(a, b);
}

const std::string* FriendFinder::FriendOf(std::string_view playerName) const {
    if (names_.empty() || playerName.empty()) return nullptr;
    std::string_view rest = playerName;
    for (;;) {
        auto found = byFoldedName_.find(rest);
        if (found != byFoldedName_.end()) return &names_[found->second];
        std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) return nullptr;
        // For "=A= Bob" the tries are the whole name, then "Bob". A closing blank leaves an empty
        // rest, and empty names are not indexed.
        rest.remove_prefix(blank + 1);
    }
}

bool FriendFinder::IsFriend(const Player& player) const { return !player.Bot && FriendOf(player.Name) != nullptr; }

std::size_t FriendFinder::FriendsOn(const Roster& roster) const {
    if (names_.empty()) return 0;
    // Players are counted, not distinct friends: "Bob" and "=A= Bob" on one server give 2.
    return static_cast<std::size_t>(std::count_if(roster.Players.begin(), roster.Players.end(),
                                                  [this](const Player& player) { return IsFriend(player); }));
}

}  // namespace gw::servers
