#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "servers/Players.h"

namespace gw::servers {

// Finds the player's friends among the players on servers. A player is a friend when
// its name is the friend's name, or ends with a blank and the friend's name (a clan
// tag before it: "=ABC= Bob" is the friend "Bob"); names are compared as their UTF-8
// bytes with the case of ASCII letters ignored, as settings::SameFriendName does, so a
// friend written "bob" finds "Bob". Bots are never friends. Made once for a list of
// friends, it answers for each player with a few lookups, whatever the number of
// friends: a list of 200,000 players is searched at once.
class FriendFinder {
public:
    FriendFinder() = default;
    // `friends` as settings::ReadFriends gives them; a name that is the same friend as
    // one before it adds nothing.
    explicit FriendFinder(const std::vector<std::string>& friends);

    [[nodiscard]] bool Empty() const noexcept { return names_.empty(); }

    // The friend (as the list of friends writes it) that a player of this name is, or
    // nullptr. The whole name is tried first, then what follows each blank in it from
    // the first on, so "=ABC= Bob Smith" is the friend "Bob Smith" before "Smith".
    [[nodiscard]] const std::string* FriendOf(std::string_view playerName) const;

    // True when `player` is a friend: a person (no bot) that FriendOf finds.
    [[nodiscard]] bool IsFriend(const Player& player) const;

    // How many players of `roster` are friends (IsFriend): the server's friend count.
    [[nodiscard]] std::size_t FriendsOn(const Roster& roster) const;

private:
    // A name's hash and equality with the case of ASCII letters ignored, so that a
    // player's name is looked up as it is, without a folded copy of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept;
    };
    struct SameName {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    std::vector<std::string> names_;
    std::unordered_map<std::string, std::size_t, NameHash, SameName> byFoldedName_;  // ASCII lower case -> names_
};

}  // namespace gw::servers
