#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "servers/Players.h"
#include "servers/query/QueryProtocol.h"

namespace gw::servers {

// Asking one server who is on it: the direct query's split form, in which the server
// sends its keys, players and teams over several datagrams that may arrive in any
// order, more than once, or not at all.

// The request: FE FD 00, the request's id, FF FF FF (the server's keys, its players
// and its teams), then 01 (the split form).
std::string PlayersQueryPacket(std::uint32_t id);

// The most datagrams, and the largest datagram, a reply may be made of; anything
// beyond is not read.
inline constexpr std::size_t MaxReplyDatagrams = 16;
inline constexpr std::size_t MaxReplyDatagramSize = 1400;
// The most teams a reply's teams are read for.
inline constexpr std::size_t MaxTeams = 8;

// What a server says of itself and who is on it.
struct PlayersReply {
    // Its name, map, mod, game mode and counts, read as the short query's reply is
    // (StatusFromReply). PingMs is the time from the request to the reply's first
    // datagram, given by AskServerForPlayers (SplitReplyReader leaves it 0).
    ServerStatus Status{};
    std::optional<unsigned short> GamePort{};  // "hostport": the port players join on
    std::optional<int> MapSize{};              // "bf2_mapsize", 0-999
    // The players and teams, in the server's order; Incomplete when a datagram is
    // missing (a gap: the players it carried are not here, and players it carried a
    // part of lack those values). A server may list fewer players than Status.Players
    // says (a full one of 100 slots lists 64): that is no gap. Teams are numbered from
    // 1 as the players' Team is.
    Roster Players{};

    bool operator==(const PlayersReply&) const = default;
};

// Gathers the datagrams of one split reply, in the order they arrive, and reads them
// as one reply once they are in.
//
// A datagram is: 00, the request's id, "splitnum" and a NUL, one byte with its number
// from 0 (0x80 added on the last one), then sections, each opened by a byte: 00 the
// server's keys (key and value texts, each ended by a NUL, up to an empty key), 01 the
// players and 02 the teams. Those two come as columns: a key name ("player_",
// "score_", ...) ended by a NUL, one byte with the index of its first value in this
// datagram, its values each ended by a NUL, and an empty value ending the column; an
// empty key name ends the section. A full datagram ends inside a column, which the
// next datagram takes up again with the column's name and the index to go on from.
// Its last value may be cut short there (still ended by a NUL, in any column), and the
// next datagram then starts with that value's index and sends it whole; an older form
// ends the datagram inside the value, without its NUL, and such a part is not read. A
// datagram may start with any section, the teams' among them.
//
// All of it is untrusted: a datagram of more than MaxReplyDatagramSize bytes, with a
// number of MaxReplyDatagrams or more, for another id, or without the split head is no
// part of the reply; one whose number came already is a repeat and changes nothing;
// past the last datagram's number nothing is taken. A value for a place replaces the
// one an earlier datagram (by number) gave it, so a cut value whose whole one never
// comes stays as it came, in a reply that is Incomplete. Names and labels are cleaned
// and cut as CleanPlayerName does (the blank before the name of a player without a
// clan tag goes); at most MaxPlayersPerServer players (indexes from 0) and MaxTeams teams are
// kept; a number is plain decimal digits (a "-" before a score's) within its range
// (scores -99,999 to 999,999, kills and deaths 0 to 99,999, pings 0 to 9,999, teams
// 0 to 255), else kept empty. A player's kills are its "skill_" column, as the game
// names them; "AIBot_" 1 marks a bot. Nothing raises.
class SplitReplyReader {
public:
    explicit SplitReplyReader(std::uint32_t id) : id_(id) {}

    // Takes one datagram; true when it is a new part of this reply, false when it is
    // none (or a repeat), which leaves the reader as it was.
    bool Add(std::string_view datagram);
    // True once every datagram up to the last one has arrived.
    [[nodiscard]] bool Complete() const;
    // True once any part has arrived.
    [[nodiscard]] bool Started() const;
    // The reply as far as it has arrived; Players.Incomplete unless Complete().
    [[nodiscard]] PlayersReply Read() const;

private:
    std::uint32_t id_;
    std::array<std::optional<std::string>, MaxReplyDatagrams> parts_{};
    std::optional<std::size_t> last_{};
};

// Asks the server at `target` for its players with the split query and gives what has
// arrived when every datagram is in, at the deadline (one for the whole reply, from the
// request), or soon after `cancel` is set; none when nothing of a reply arrived in
// time. Only datagrams from the target's address and port with the request's id are
// read. Throws gw::Error when the socket cannot be made; a target whose Ip is no
// dotted IPv4 address that CanBeGameServer, or whose port is 0, gives none at once.
std::optional<PlayersReply> AskServerForPlayers(const QueryTarget& target, int deadlineMs = 1500,
                                                const std::atomic<bool>* cancel = nullptr);

}  // namespace gw::servers
