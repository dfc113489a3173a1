#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gw::servers {

// One player on a server, from the list's players data or from the server's own
// answer. Every number may be missing (or was absurd, and is shown empty).
struct Player {
    // The name as the server gives it, in UTF-8 bytes: cleaned as other server texts
    // and cut to MaxPlayerName bytes, but converted only for showing, so that two names
    // that look alike in the ANSI code page stay apart (and a friend is compared as kept).
    std::string Name{};
    std::optional<int> Score{};
    std::optional<int> Kills{};
    std::optional<int> Deaths{};
    std::optional<int> Ping{};
    std::optional<int> Team{};  // the team's index, as the teams know it
    bool Bot = false;

    bool operator==(const Player&) const = default;
};

// A team of a server: its index (as the players' Team gives it) and its label.
struct Team {
    int Index = 0;
    std::string Label{};  // UTF-8 as the server gives it, cleaned; may be empty
    // The tickets it has left, when told.
    std::optional<int> Tickets{};

    bool operator==(const Team&) const = default;
};

// Who is on one server.
struct Roster {
    std::vector<Player> Players{};
    std::vector<Team> Teams{};
    // Set when part of an answer did not arrive in time (a missing datagram): what is
    // here is shown, with a word that it is not all.
    bool Incomplete = false;

    bool operator==(const Roster&) const = default;
};

// The bounds on what a server, or the list, may make the launcher keep.
inline constexpr std::size_t MaxPlayerName = 64;          // bytes of one name
inline constexpr std::size_t MaxPlayersPerServer = 256;   // the first ones are kept
inline constexpr std::size_t MaxPlayersInList = 200'000;  // in all, over one list

// The most players a server can have; a larger count is shown empty.
inline constexpr int MaxPlayerCount = 999;
// The largest map size shown; a larger one is shown empty.
inline constexpr int MaxMapSize = 999;

}  // namespace gw::servers
