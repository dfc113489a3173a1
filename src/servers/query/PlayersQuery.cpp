#include "servers/query/PlayersQuery.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "servers/Address.h"
#include "servers/ServerText.h"
#include "servers/query/UdpSocket.h"

namespace gw::servers {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kSplitKey("splitnum\0", 9);
constexpr std::size_t kHeadSize = 5 + kSplitKey.size() + 1;  // 00, id, splitnum, number
constexpr unsigned char kLastFlag = 0x80;

enum Section : unsigned char { kServerKeys = 0, kPlayers = 1, kTeams = 2 };

void PutId(std::string& packet, std::uint32_t id) {
    for (int shift = 24; shift >= 0; shift -= 8) packet += static_cast<char>((id >> shift) & 0xFF);
}

std::string Head(std::uint32_t id) {
    std::string head(1, '\0');
    PutId(head, id);
    head += kSplitKey;
    return head;
}

// A whole number in plain decimal digits, with a "-" first where `negative` allows it,
// within [low, high].
std::optional<int> Number(std::string_view text, int low, int high) {
    bool minus = !text.empty() && text.front() == '-' && low < 0;
    if (minus) text.remove_prefix(1);
    if (text.empty() || text.size() > 7) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (minus) value = -value;
    return value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// The values of one section's columns, by key name and index. A server that fills a
// datagram inside a value cuts it short and sends it whole again at the next
// datagram's start: the value read last for a place wins, the datagrams being read in
// the order of their numbers.
using Columns = std::map<std::string, std::map<std::size_t, std::string>, std::less<>>;

// Reads a datagram's texts one at a time, each ended by a NUL; a text without its NUL
// is where the datagram was cut, and ends the reading.
class Texts {
public:
    explicit Texts(std::string_view bytes) : bytes_(bytes) {}
    bool Next(std::string_view& text) {
        std::size_t end = bytes_.find('\0', pos_);
        if (end == std::string_view::npos) return false;
        text = bytes_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    bool Byte(unsigned char& value) {
        if (pos_ >= bytes_.size()) return false;
        value = static_cast<unsigned char>(bytes_[pos_++]);
        return true;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct Sections {
    std::vector<std::pair<std::string, std::string>> Keys;
    Columns Players;
    Columns Teams;
};

// One column's values, from its index byte on, up to the empty value that ends it or
// the datagram's end. False when the datagram ended inside the column.
bool ReadColumn(Texts& texts, std::map<std::size_t, std::string>& column, std::size_t bound) {
    unsigned char first = 0;
    if (!texts.Byte(first)) return false;
    for (std::size_t index = first;; ++index) {
        std::string_view value;
        if (!texts.Next(value)) return false;
        if (value.empty()) return true;
        if (index < bound) column.insert_or_assign(index, std::string(value));
    }
}

void ReadDatagram(std::string_view body, Sections& sections) {
    Texts texts(body);
    unsigned char section = 0;
    while (texts.Byte(section)) {
        if (section == kServerKeys) {
            for (;;) {
                std::string_view key, value;
                if (!texts.Next(key)) return;
                if (key.empty()) break;
                if (!texts.Next(value)) return;
                bool known = false;
                for (const auto& pair : sections.Keys) known = known || pair.first == key;
                if (!known) sections.Keys.emplace_back(key, value);
            }
        } else if (section == kPlayers || section == kTeams) {
            Columns& columns = section == kPlayers ? sections.Players : sections.Teams;
            const std::size_t bound = section == kPlayers ? MaxPlayersPerServer : MaxTeams;
            for (;;) {
                std::string_view name;
                if (!texts.Next(name)) return;
                if (name.empty()) break;
                // A key name is a short word; a long one is no column, and only the
                // columns read below are kept, so a reply cannot make us keep others.
                auto& column = columns[std::string(name.substr(0, 32))];
                if (!ReadColumn(texts, column, bound)) return;
            }
        } else {
            return;  // a section of no known kind: nothing after it can be placed
        }
    }
}

const std::string* Value(const Columns& columns, std::string_view key, std::size_t index) {
    auto column = columns.find(key);
    if (column == columns.end()) return nullptr;
    auto value = column->second.find(index);
    return value == column->second.end() ? nullptr : &value->second;
}

std::optional<int> NumberAt(const Columns& columns, std::string_view key, std::size_t index, int low, int high) {
    const std::string* value = Value(columns, key, index);
    return value ? Number(*value, low, high) : std::nullopt;
}

// The indexes for which any of `keys` has a value, in order.
std::vector<std::size_t> Indexes(const Columns& columns, std::initializer_list<std::string_view> keys) {
    std::vector<std::size_t> indexes;
    for (std::string_view key : keys) {
        auto column = columns.find(key);
        if (column == columns.end()) continue;
        for (const auto& entry : column->second) indexes.push_back(entry.first);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

Roster RosterOf(const Sections& sections) {
    Roster roster;
    const Columns& players = sections.Players;
    for (std::size_t i : Indexes(players, {"player_", "score_", "skill_", "deaths_", "ping_", "team_", "AIBot_"})) {
        Player player;
        if (const std::string* name = Value(players, "player_", i)) player.Name = CleanPlayerName(*name, MaxPlayerName);
        player.Score = NumberAt(players, "score_", i, -99'999, 999'999);
        player.Kills = NumberAt(players, "skill_", i, 0, 99'999);
        player.Deaths = NumberAt(players, "deaths_", i, 0, 99'999);
        player.Ping = NumberAt(players, "ping_", i, 0, 9'999);
        player.Team = NumberAt(players, "team_", i, 0, 255);
        const std::string* bot = Value(players, "AIBot_", i);
        player.Bot = bot && *bot == "1";
        roster.Players.push_back(std::move(player));
    }
    for (std::size_t i : Indexes(sections.Teams, {"team_t"})) {
        roster.Teams.push_back(
            {static_cast<int>(i) + 1, CleanPlayerName(*Value(sections.Teams, "team_t", i), MaxPlayerName)});
    }
    return roster;
}

}  // namespace

std::string PlayersQueryPacket(std::uint32_t id) {
    std::string packet("\xFE\xFD\x00", 3);
    PutId(packet, id);
    packet.append("\xFF\xFF\xFF\x01", 4);
    return packet;
}

bool SplitReplyReader::Add(std::string_view datagram) {
    if (datagram.size() < kHeadSize || datagram.size() > MaxReplyDatagramSize) return false;
    if (datagram.substr(0, kHeadSize - 1) != Head(id_)) return false;
    const auto number = static_cast<unsigned char>(datagram[kHeadSize - 1]);
    const std::size_t index = number & ~kLastFlag;
    if (index >= MaxReplyDatagrams || parts_[index]) return false;
    const bool last = (number & kLastFlag) != 0;
    // Only one datagram can be the last, and none comes after it.
    if ((last_ && (last || index > *last_))) return false;
    if (last) {
        for (std::size_t i = index + 1; i < parts_.size(); ++i)
            if (parts_[i]) return false;
        last_ = index;
    }
    parts_[index] = std::string(datagram.substr(kHeadSize));
    return true;
}

bool SplitReplyReader::Complete() const {
    if (!last_) return false;
    for (std::size_t i = 0; i <= *last_; ++i)
        if (!parts_[i]) return false;
    return true;
}

bool SplitReplyReader::Started() const {
    return std::any_of(parts_.begin(), parts_.end(), [](const auto& part) { return part.has_value(); });
}

PlayersReply SplitReplyReader::Read() const {
    Sections sections;
    for (const auto& part : parts_)
        if (part) ReadDatagram(*part, sections);
    PlayersReply reply;
    reply.Status = StatusFromReply(sections.Keys, 0);
    for (const auto& [key, value] : sections.Keys) {
        if (key == "hostport" && !reply.GamePort) reply.GamePort = ParsePort(value);
        if (key == "bf2_mapsize" && !reply.MapSize) reply.MapSize = Number(value, 0, 999);
    }
    reply.Players = RosterOf(sections);
    reply.Players.Incomplete = !Complete();
    return reply;
}

std::optional<PlayersReply> AskServerForPlayers(const QueryTarget& target, int deadlineMs,
                                                const std::atomic<bool>* cancel) {
    std::optional<std::uint32_t> ip = ParseIpv4(target.Ip);
    if (!ip || target.QueryPort == 0 || !CanBeGameServer(target.Ip)) return std::nullopt;
    WinsockSession winsock;
    UdpSocket udp;
    const sockaddr_in address = UdpAddress(*ip, target.QueryPort);
    const std::uint32_t id = std::random_device{}();
    SplitReplyReader reader(id);

    const std::string packet = PlayersQueryPacket(id);
    const Clock::time_point sentAt = Clock::now();
    const Clock::time_point deadline = sentAt + std::chrono::milliseconds(deadlineMs);
    if (sendto(udp.get(), packet.data(), static_cast<int>(packet.size()), 0,
               reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
        return std::nullopt;  // no route to it: it will not answer

    std::optional<Clock::time_point> firstArrival;
    char buffer[2048];
    while (!reader.Complete() && (!cancel || !cancel->load())) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        // A short tick, after which `cancel` is looked at again.
        const Clock::time_point wake = std::min(deadline, now + std::chrono::milliseconds(50));
        const auto waitUs = static_cast<long>(
            std::max<long long>(0, std::chrono::duration_cast<std::chrono::microseconds>(wake - now).count()));
        if (!WaitReadable(udp, waitUs)) continue;
        for (std::size_t drained = 0; drained < 4 * MaxReplyDatagrams && !reader.Complete(); ++drained) {
            sockaddr_in from{};
            int fromSize = sizeof from;
            int got = recvfrom(udp.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (got == SOCKET_ERROR) {
                // A port without a server is reported on the next read (WSAECONNRESET),
                // an oversized datagram is WSAEMSGSIZE: skip both.
                if (WSAGetLastError() == WSAEWOULDBLOCK) break;
                continue;
            }
            if (!SameUdpAddress(from, address)) continue;
            if (reader.Add(std::string_view(buffer, static_cast<std::size_t>(got))) && !firstArrival)
                firstArrival = Clock::now();
        }
    }
    if (!reader.Started()) return std::nullopt;
    PlayersReply reply = reader.Read();
    reply.Status.PingMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(*firstArrival - sentAt).count());
    return reply;
}

}  // namespace gw::servers
