#pragma once

#include <optional>
#include <string>

#include "servers/ServerRules.h"

namespace gw::servers {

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

// Whether an answer speaks for the server of game port `gamePort`: always when it
// came from the query port the list gives for that server; when the query port was a
// guess (the game's usual one, which any server of the host may hold), only when its
// "hostport" is that game port.
inline bool AnswerSpeaksFor(const ServerStatus& answer, unsigned short gamePort, bool queryPortKnown) {
    return queryPortKnown || answer.HostPort == gamePort;
}

}  // namespace gw::servers
