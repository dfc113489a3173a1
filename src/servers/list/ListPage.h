#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "servers/ListedServer.h"
#include "servers/Players.h"

namespace gw::servers {

// The most servers one list may give, over all its pages; the rest is dropped and the
// list is marked as cut. Favourites are not counted against it.
inline constexpr std::size_t MaxListedServers = 20'000;

// The bounds of a player's numbers in the list's players data; a number outside them
// (or no whole number) is left empty, as is a team index outside MaxTeamIndex.
inline constexpr int MaxPlayerScore = 1'000'000;  // a score is -MaxPlayerScore..MaxPlayerScore
inline constexpr int MaxPlayerKills = 100'000;    // kills and deaths are 0..MaxPlayerKills
inline constexpr int MaxPlayerPing = 9'999;       // in milliseconds, 0..MaxPlayerPing
inline constexpr int MaxTeamIndex = 255;          // a team's index is 0..MaxTeamIndex
inline constexpr int MaxTeamTickets = 100'000;    // a team's tickets are 0..MaxTeamTickets
inline constexpr std::size_t MaxTeamsPerServer = 16;

// One page of the list's answer.
struct ListPage {
    std::vector<ListedServer> Servers{};
    std::string Cursor{};  // the snapshot the next page belongs to
    bool HasMore = false;
    bool Cut = false;  // a usable server was dropped for the bound on servers
    // The page's last usable server, kept or skipped as listed before: the next page
    // goes on after it.
    std::optional<std::pair<std::string, unsigned short>> LastServer{};
    std::size_t PlayersKept = 0;  // players in all the page's servers' rosters
};

// The addresses and game ports of servers, each once.
using ServerAddresses = std::set<std::pair<std::string, unsigned short>>;

// How much of a page may be kept: what is left of the list's bounds, and the servers
// that earlier pages listed already.
struct PageBounds {
    std::size_t Servers = MaxListedServers;
    std::size_t Players = MaxPlayersInList;
    ServerAddresses* Listed = nullptr;  // when given, its servers are skipped and the kept ones added
};

// Reads one page: a JSON object with "servers" (an array), "cursor" and "hasMore".
// The text is read as a stream of its values, never as a whole tree, so a page costs
// little more memory than the servers it keeps.
// A server whose "ip" is not a dotted IPv4 address that CanBeGameServer, or whose
// "port" is not a whole number of 1-65535, is dropped; any other field that is
// missing, null, of another type or out of bounds stays empty (a "queryPort" that is
// no valid port: not asked directly). Unknown fields are ignored; of a field given
// twice the last counts. A server listed before on the page, or in `bounds.Listed`, is
// skipped. Servers beyond `bounds.Servers` are dropped and the page is marked Cut.
// A server's "players" (an array of objects with "name", "score", "kills", "deaths",
// "ping", "team" (the team's index), "teamLabel" and "aiBot") and "teams" (objects
// with "index", "label" and "tickets") make its Roster: the first MaxPlayersPerServer
// players of a server, and no more than `bounds.Players` over the page; a player that
// is no object is skipped, a field that is missing, of another type or outside the
// bounds above stays empty. Names and labels stay UTF-8, cleaned and cut to
// MaxPlayerName bytes as CleanPlayerName does. A
// team without a valid index is skipped, as is one whose index came before (at most
// MaxTeamsPerServer teams); a player's "teamLabel" labels its team when "teams" gives
// it no label (the first player's word for a team counts).
// Throws gw::Error when the text is not JSON or not such an object.
ListPage ParseListPage(const std::string& body, const PageBounds& bounds = {});

}  // namespace gw::servers
