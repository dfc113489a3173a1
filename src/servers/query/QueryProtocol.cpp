#include "servers/query/QueryProtocol.h"

#include "servers/Address.h"
#include "servers/Players.h"
#include "servers/ServerText.h"

namespace gw::servers {

namespace {

void PutId(std::string& packet, std::uint32_t id) {
    for (int shift = 24; shift >= 0; shift -= 8) packet += static_cast<char>((id >> shift) & 0xFF);
}

std::optional<int> Count(const std::string& text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= MaxPlayerCount ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::string QueryPacket(std::uint32_t id) {
    std::string packet("\xFE\xFD\x00", 3);
    PutId(packet, id);
    packet.append("\xFF\x00\x00", 3);
    return packet;
}

std::optional<std::vector<std::pair<std::string, std::string>>> ParseQueryReply(std::string_view datagram,
                                                                                std::uint32_t id) {
    std::string head(1, '\0');
    PutId(head, id);
    if (datagram.substr(0, head.size()) != head) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> keys;
    std::size_t pos = head.size();
    auto next = [&](std::string_view& text) {
        std::size_t end = datagram.find('\0', pos);
        if (end == std::string_view::npos) return false;
        text = datagram.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    for (;;) {
        std::string_view key, value;
        if (!next(key)) return std::nullopt;
        if (key.empty()) break;
        if (!next(value)) return std::nullopt;
        bool known = false;
        for (const auto& pair : keys) known = known || pair.first == key;
        if (!known) keys.emplace_back(key, value);
    }
    return keys;
}

ServerStatus StatusFromReply(const std::vector<std::pair<std::string, std::string>>& keys, int pingMs) {
    ServerStatus status;
    status.PingMs = pingMs;
    for (const auto& [key, value] : keys) {
        if (key == "hostname")
            status.Name = CleanServerText(value);
        else if (key == "mapname")
            status.Map = CleanServerText(value);
        else if (key == "gamevariant")
            status.Mod = CleanServerText(value);
        else if (key == "gametype")
            status.GameType = CleanServerText(value);
        else if (key == "numplayers")
            status.Players = Count(value);
        else if (key == "maxplayers")
            status.MaxPlayers = Count(value);
        else if (key == "password")
            status.Password = value == "1";
        else if (key == "hostport")
            status.HostPort = ParsePort(value);
        else if (key == "gamever")
            status.GameVersion = CleanServerText(value);
    }
    status.Rules = RulesFromReply(keys);
    return status;
}

}  // namespace gw::servers
