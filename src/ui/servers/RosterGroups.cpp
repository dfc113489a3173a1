/*
 * Groups a server's players by team for display. GroupByTeam collects the rows in a map whose key
 * order is the order of the groups, then gives each group its label and sorts it with ShownBefore.
 * The rows hold copies of the players, so the result does not depend on the roster afterwards.
 */
#include "ui/servers/RosterGroups.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "settings/Friends.h"

namespace gw::servers {

namespace {

// Where a row goes within its group: friends, people, bots.
int Standing(const PlayerRow& row) { return row.Friend ? 0 : row.Player.Bot ? 2 : 1; }

// Each test decides only when those before it tie. Two players without a score compare equal
// there, so the scores are dereferenced only when both exist.
bool ShownBefore(const PlayerRow& a, const PlayerRow& b) {
    if (Standing(a) != Standing(b)) return Standing(a) < Standing(b);
    if (a.Player.Score.has_value() != b.Player.Score.has_value()) return a.Player.Score.has_value();
    if (a.Player.Score != b.Player.Score) return *a.Player.Score > *b.Player.Score;
    return settings::FoldFriendName(a.Player.Name) < settings::FoldFriendName(b.Player.Name);
}

// A blank label does not end the search: a later entry with the same index may still supply one.
std::string LabelOf(const Roster& roster, int team) {
    for (const Team& known : roster.Teams) {
        if (known.Index != team) continue;
        if (known.Label.find_first_not_of(' ') != std::string::npos) return known.Label;
    }
    return {};
}

}  // namespace

std::vector<TeamGroup> GroupByTeam(const Roster& roster, const FriendFinder& friends) {
    // Teams by index, the players without a team under a key after every index.
    std::map<std::pair<bool, int>, TeamGroup> byTeam;
    for (const Player& player : roster.Players) {
        // false sorts before true, so {false, 3} comes before {true, 0}, and a real team 0 stays
        // apart from the players without a team.
        TeamGroup& group = byTeam[{!player.Team.has_value(), player.Team.value_or(0)}];
        group.Team = player.Team;
        group.Rows.push_back({player, friends.IsFriend(player)});
    }
    std::vector<TeamGroup> groups;
    groups.reserve(byTeam.size());
    for (auto& [key, group] : byTeam) {
        if (group.Team) group.Label = LabelOf(roster, *group.Team);
        std::stable_sort(group.Rows.begin(), group.Rows.end(), ShownBefore);
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace gw::servers
