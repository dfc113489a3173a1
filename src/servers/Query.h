#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servers/ServerRules.h"

namespace gw::servers {

// The direct query of a server (GameSpy's version 3, which Battlefield 2 answers
// without a challenge): FE FD 00, the request's id, then FF 00 00 (its keys only).
std::string QueryPacket(std::uint32_t id);

// The key and value pairs of a reply to the request `id`: 00, the same id, then
// zero-terminated key and value texts up to an empty key (what follows it is
// ignored). None for anything else: another id, a truncated pair, no empty key. A
// key given twice keeps its first value.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseQueryReply(std::string_view datagram,
                                                                                std::uint32_t id);

// What a server says of itself; each field may be empty.
struct ServerStatus {
    int PingMs = 0;
    std::string Name{};
    std::string Map{};
    std::string Mod{};  // the folder name of the mod it runs
    std::string GameType{};
    std::optional<int> Players{};
    std::optional<int> MaxPlayers{};
    bool Password = false;
    std::optional<unsigned short> HostPort{};  // the game port it says it serves
    ServerRules Rules{};                       // RulesFromReply
    std::string GameVersion{};                 // "gamever", the game's version it runs ("1.5.3153-802.0")

    bool operator==(const ServerStatus&) const = default;
};

// The status a reply's keys give ("hostname", "mapname", "gamevariant", "gametype",
// "numplayers", "maxplayers", "password", "hostport", "gamever"): texts cleaned as the list's
// are, counts of 0-999 in plain decimal digits, the password when its value is "1",
// the game port when it is one (ParsePort), and its rules (RulesFromReply).
ServerStatus StatusFromReply(const std::vector<std::pair<std::string, std::string>>& keys, int pingMs);

// Whether an answer speaks for the server of game port `gamePort`: always when it
// came from the query port the list gives for that server; when the query port was a
// guess (the game's usual one, which any server of the host may hold), only when its
// "hostport" is that game port.
inline bool AnswerSpeaksFor(const ServerStatus& answer, unsigned short gamePort, bool queryPortKnown) {
    return queryPortKnown || answer.HostPort == gamePort;
}

}  // namespace gw::servers
