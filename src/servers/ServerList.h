#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "servers/Players.h"
#include "servers/ServerRules.h"
#include "system/Http.h"
#include "system/IniFile.h"

namespace gw::servers {

// One server of the public list, as far as it could be trusted. Ip and Port are
// always valid (a server without them is dropped); every other field may be empty.
struct ListedServer {
    std::string Ip{};              // dotted IPv4
    unsigned short Port = 0;       // the game port, 1-65535
    unsigned short QueryPort = 0;  // 0: unknown, the server is not asked directly
    std::string Name{};
    std::optional<int> Players{};
    std::optional<int> MaxPlayers{};
    std::string MapName{};
    std::string GameType{};
    std::string GameVariant{};  // the mod's folder name, as the server gives it
    bool Password = false;
    servers::Roster Roster{};      // who is on it, as far as the list says (its "players" and "teams")
    std::optional<int> MapSize{};  // "mapSize", 0-999
    // "ranked", "anticheat", "friendlyfire", "tkmode", "autobalance", "voip",
    // "battlerecorder" (true or false, or 1 and 0), "sponsorText" and "demoIndex".
    ServerRules Rules{};
    std::string GameVersion{};  // "gameVersion", the game's version the server runs ("1.5.3153-802.0")

    bool operator==(const ListedServer&) const = default;
};

// The most players a server can have; a larger count is shown empty.
inline constexpr int MaxPlayerCount = 999;
// The largest map size shown; a larger one is shown empty.
inline constexpr int MaxMapSize = 999;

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

// Whether a dotted IPv4 address can be a game server's: not in 0.0.0.0/8 ("this"
// network), not multicast (224.0.0.0/4), not reserved (240.0.0.0/4) and not the
// broadcast address. Such a server is dropped from the list and never asked.
bool CanBeGameServer(const std::string& ip);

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

// Where the list is read: http or https, the server, and the path with its query.
struct ListAddress {
    bool Secure = false;
    gw::HttpServer Server;
    std::string PathAndQuery{};  // begins with "/"
};

// The public list, when settings.ini names no other.
inline constexpr const char* DefaultListUrl = "https://api.bflist.io/v2/bf2/servers";

// "http://host[:port][/path][?query]" or "https://...": the scheme in any letter case,
// a host name or dotted IPv4 address, an optional port of 1-65535 (80 and 443 by
// default). Throws gw::Error naming the address for anything else (another scheme,
// user names, fragments, blanks or control characters).
ListAddress ParseListUrl(const std::string& url);

// The list's address from settings.ini: [Servers] ListUrl, `publicList` when the key
// is missing or empty. Read only: nothing is ever written there.
std::string ReadListUrl(const gw::IniFile& ini, const std::string& publicList = DefaultListUrl);

// Forgotten Hope 2's own list on the public service, in the same form as the game's.
inline constexpr const char* DefaultFh2ListUrl = "https://api.bflist.io/v2/fh2/servers";

// Forgotten Hope 2's list beside the game's list at `listUrl`: that address with the
// first "/bf2/" segment of its path (letter case ignored) made "/fh2/", so that a mirror
// of the public list serves both; `publicFh2List` when its path has no such segment.
std::string Fh2ListUrlBeside(const std::string& listUrl, const std::string& publicFh2List = DefaultFh2ListUrl);

// Forgotten Hope 2's list from settings.ini: [Servers] Fh2ListUrl, else the one beside
// `listUrl` (the game's list the settings give). Read only, as ReadListUrl.
std::string ReadFh2ListUrl(const gw::IniFile& ini, const std::string& listUrl,
                           const std::string& publicFh2List = DefaultFh2ListUrl);

// The path and query of the page after one ending with the server afterIp:afterPort,
// for the snapshot `cursor`: the first page's with "cursor=<c>&after=<ip>:<port>"
// added, after "&" when it already has a query and "?" when it has none. The cursor is
// percent-encoded.
std::string NextPagePath(const std::string& firstPage, const std::string& cursor, const std::string& afterIp,
                         unsigned short afterPort);

}  // namespace gw::servers
