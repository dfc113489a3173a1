#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "servers/FriendFinder.h"
#include "servers/Players.h"
#include "ui/servers/ServerTable.h"

namespace gw::ui {

// The players pane of the servers window, as values: its header's lines, its note and
// its lines of players, which the window only draws.

// The columns of the players pane, in its order.
enum class PlayerColumn { Name, Score, Kills, Deaths, Ping };
inline constexpr int PlayerColumnCount = 5;
inline constexpr const char* PlayerColumnTitles[PlayerColumnCount] = {"Player", "Score", "Kills", "Deaths", "Ping"};

// One line of the pane: a team's heading, or a player.
struct PaneLine {
    bool Heading = false;
    // The player's name as kept (UTF-8 bytes), what the player's menu acts on; empty
    // for a heading.
    std::string Name{};
    bool Bot = false;
    bool Friend = false;
    // The texts shown, by PlayerColumn, in the ANSI code page.
    std::array<std::string, PlayerColumnCount> Cells{};

    bool operator==(const PaneLine&) const = default;
};

// The lines of a roster, in the groups and order of servers::GroupByTeam: the players
// of each team under the team's heading (its label, or "Team <n>" without one, and how
// many are in it), players without a team last under "No team"; in each team the
// friends first ("(friend)" after the name), the other people, then the bots ("(bot)"
// after the name). A roster whose players have no team at all shows them without a
// heading.
std::vector<PaneLine> PaneLinesOf(const servers::Roster& roster, const servers::FriendFinder& friends);

// The header's lines under the server's name: its address, its mod's title (when
// `nameMod`, as while servers of several mods are in view), map, game mode, map size
// (only when known) and players as "12/64"; then its rules as far as its answer or the
// list tells them (servers::MergedRules): "Ranked: yes, anti-cheat: no", "Friendly
// fire: on, team kills: Punish", "Autobalance: on, VoIP: off", "Battle recorder: on",
// "Sponsor: <text>", and "Demos: <index>" for a demo index that is no link (PaneLinksOf).
std::vector<std::string> PaneHeaderOf(const servers::ServerRow& row, std::optional<int> mapSize, bool nameMod = false);

// A link under the pane's header: what it shows, and the web address a click opens.
struct PaneLink {
    std::string Text{};
    std::string Address{};

    bool operator==(const PaneLink&) const = default;
};
inline constexpr std::size_t MaxPaneLinks = 2;

// The server's links: the address in its sponsor text ("Sponsor: <address>") and its
// demo index ("Demos: <address>"), each only when the mod homepage's rule would open it.
std::vector<PaneLink> PaneLinksOf(const servers::ServerRow& row);

// What the pane says under its header. Gone: the selected server has left the list (and
// is no favourite); ListUnread: the list could not be read, and the selected server is
// no favourite, so nothing is known of it. `playersSaid` is the count of players the
// server's own answer gives with its roster: a whole roster that lists fewer is said
// to be so.
enum class PaneState { NoneSelected, Asking, NoAnswer, Shown, Gone, ListUnread };
std::string PaneNoteOf(PaneState state, const servers::Roster* roster, std::optional<int> playersSaid = {});

}  // namespace gw::ui
