#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "servers/FriendFinder.h"
#include "servers/Players.h"

namespace gw::servers {

// The players of one server as the players pane lists them, with no window: grouped
// by team, each group in the order the pane shows its rows.

// One row of the pane: a player of the roster and whether it is a friend.
struct PlayerRow {
    Player Player{};
    bool Friend = false;  // FriendFinder::IsFriend (bots never are)

    bool operator==(const PlayerRow&) const = default;
};

// The players of one team.
struct TeamGroup {
    // The team's index, as the players' Team gives it; none for the players without a
    // team (or whose team was absurd), whose group comes last.
    std::optional<int> Team{};
    // The team's label when the roster's teams know it (a label of only blanks counts
    // as none), else empty: the pane names such a team by its number.
    std::string Label{};
    // Friends first, then the other people, then the bots; within each, by score from
    // the highest (a player without a score after those with one), then by name (ASCII
    // case ignored), then in the roster's order.
    std::vector<PlayerRow> Rows{};

    bool operator==(const TeamGroup&) const = default;
};

// The roster's players grouped by team, the teams by index from the lowest and the
// group without a team last; a team of the roster's teams that has no players has no
// group. Every player of the roster is in exactly one row.
std::vector<TeamGroup> GroupByTeam(const Roster& roster, const FriendFinder& friends);

}  // namespace gw::servers
