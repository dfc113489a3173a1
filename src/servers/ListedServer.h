#pragma once

#include <optional>
#include <string>

#include "servers/Players.h"
#include "servers/ServerRules.h"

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

}  // namespace gw::servers
