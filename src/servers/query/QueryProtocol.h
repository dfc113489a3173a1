#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servers/ServerStatus.h"

namespace gw::servers {

// A server to ask directly.
struct QueryTarget {
    // Dotted IPv4; a target with another text, or at an address no game server has
    // (CanBeGameServer), is skipped.
    std::string Ip{};
    unsigned short QueryPort = 0;
};

// The direct query of a server (GameSpy's version 3, which Battlefield 2 answers
// without a challenge): FE FD 00, the request's id, then FF 00 00 (its keys only).
std::string QueryPacket(std::uint32_t id);

// The key and value pairs of a reply to the request `id`: 00, the same id, then
// zero-terminated key and value texts up to an empty key (what follows it is
// ignored). None for anything else: another id, a truncated pair, no empty key. A
// key given twice keeps its first value.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseQueryReply(std::string_view datagram,
                                                                                std::uint32_t id);

// The status a reply's keys give ("hostname", "mapname", "gamevariant", "gametype",
// "numplayers", "maxplayers", "password", "hostport", "gamever"): texts cleaned as the list's
// are, counts of 0-999 in plain decimal digits, the password when its value is "1",
// the game port when it is one (ParsePort), and its rules (RulesFromReply).
ServerStatus StatusFromReply(const std::vector<std::pair<std::string, std::string>>& keys, int pingMs);

}  // namespace gw::servers
