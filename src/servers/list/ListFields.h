#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "servers/ListedServer.h"
#include "servers/Players.h"

namespace gw::servers {

// The fields of a listed server, of a player on it and of a team, as a page's reader
// meets them one value at a time: each field that comes again first forgets what it
// held (of a field given twice the last counts), then takes its value when that value
// is of the field's kind and within its bounds.

// A whole number of the JSON text, as the page's reader hands it over: signed or not.
struct WholeNumber {
    bool Negative = false;
    std::uint64_t Magnitude = 0;
};

// One plain value of the page, as it streams by.
struct ListValue {
    enum class Type { Other, Bool, Whole, Text };
    Type Kind = Type::Other;
    bool Flag = false;
    WholeNumber Number{};
    const std::string* Text = nullptr;
};

// A server as far as it is read, with what is checked once it is over.
struct ServerDraft {
    ListedServer Server;
    bool IpValid = false;
    std::optional<long long> Port;
    std::vector<std::pair<int, std::string>> TeamLabels;  // from the players' "teamLabel"
};
struct PlayerDraft {
    servers::Player Player;
    std::string TeamLabel;
};
struct TeamDraft {
    servers::Team Team;
    std::optional<int> Index;  // the team's "index"; a team without one is dropped
};

void ForgetServerField(ServerDraft& draft, const std::string& key);
void TakeServerField(ServerDraft& draft, const std::string& key, const ListValue& value);
void ForgetPlayerField(PlayerDraft& draft, const std::string& key);
void TakePlayerField(PlayerDraft& draft, const std::string& key, const ListValue& value);
void ForgetTeamField(TeamDraft& draft, const std::string& key);
void TakeTeamField(TeamDraft& draft, const std::string& key, const ListValue& value);

}  // namespace gw::servers
