/*
 * Checks how a roster is split into one group per team and how the rows inside a group are
 * ordered. One mixed roster covers the rules together, since they act on each other: friends come
 * before score, and bots come after everyone else. A second test covers rosters without players.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/servers/RosterGroups.h"

namespace gw::servers {

namespace {

// Team comes before score here. Both are optional numbers, so swapping them still compiles.
Player P(const char* name, std::optional<int> team, std::optional<int> score, bool bot = false) {
    Player player{name};
    player.Team = team;
    player.Score = score;
    player.Bot = bot;
    return player;
}

// The names of a group's rows, in order.
std::vector<std::string> Names(const TeamGroup& group) {
    std::vector<std::string> names;
    for (const PlayerRow& row : group.Rows) names.push_back(row.Player.Name);
    return names;
}

TEST(GroupByTeam, GroupsByTeamWithFriendsFirstAndBotsAfterThePeopleByScore) {
    Roster roster;
    roster.Players = {
        P("low", 2, 1),
        P("bot high", 2, 90, true),
        P("=F= friend low", 2, -5),
        P("high", 2, 50),
        P("no score", 2, {}),
        P("Beta", 1, 10),
        P("alpha", 1, 10),
        P("Alpha", 1, 10),
        P("teamless", {}, 3),
        P("bot low", 2, 0, true),
        P("friend bot", 1, 99, true),
        P("gamma", 1, 10),
    };
    roster.Teams = {{1, "MEC"}, {2, "   "}, {3, "Empty team"}};
    const std::vector<TeamGroup> groups = GroupByTeam(roster, FriendFinder({"friend low", "friend bot"}));

    // Teams 1 and 2 and the players without a team make three groups; team 3 is named but has no
    // players. The indexes below rely on this count.
    ASSERT_EQ(groups.size(), 3u) << "a team without players has no group";
    EXPECT_EQ(groups[0].Team, 1);
    EXPECT_EQ(groups[0].Label, "MEC");
    // Equal scores by name, ASCII case ignored, then in the roster's order; a bot
    // named as a friend is no friend.
    EXPECT_EQ(Names(groups[0]), (std::vector<std::string>{"alpha", "Alpha", "Beta", "gamma", "friend bot"}));
    EXPECT_EQ(groups[1].Team, 2);
    EXPECT_EQ(groups[1].Label, "") << "a label of blanks is none";
    // The friend leads with -5, ahead of 50, and the bots, 90 before 0, follow even the person
    // without a score.
    EXPECT_EQ(Names(groups[1]),
              (std::vector<std::string>{"=F= friend low", "high", "low", "no score", "bot high", "bot low"}));
    EXPECT_TRUE(groups[1].Rows[0].Friend);
    EXPECT_FALSE(groups[1].Rows[1].Friend);
    EXPECT_EQ(groups[2].Team, std::nullopt);
    EXPECT_EQ(Names(groups[2]), (std::vector<std::string>{"teamless"}));

    std::size_t rows = 0;
    for (const TeamGroup& group : groups) rows += group.Rows.size();
    // Guards against a player being dropped or put in two groups.
    EXPECT_EQ(rows, roster.Players.size());
    // Each row carries the player whole.
    EXPECT_EQ(groups[1].Rows[4].Player, roster.Players[1]);
}

TEST(GroupByTeam, AnEmptyRosterHasNoGroups) {
    EXPECT_TRUE(GroupByTeam(Roster{}, FriendFinder({"Bob"})).empty());
    Roster teamsOnly;
    teamsOnly.Teams = {{1, "MEC"}};
    EXPECT_TRUE(GroupByTeam(teamsOnly, FriendFinder()).empty());
}

}  // namespace

}  // namespace gw::servers
