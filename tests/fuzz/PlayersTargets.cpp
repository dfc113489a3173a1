// The readers of who is on a server: a server's split reply to the players query.
#include "Targets.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "servers/query/PlayersQuery.h"

namespace gw::fuzz {

namespace {

void Expect(bool holds, const std::string& what) {
    if (!holds) throw Failure(what);
}

constexpr std::uint32_t kReplyId = 0x01020304;

// The input is the datagrams as they arrive, one after another, each ended by this
// line (the last needs none).
constexpr std::string_view kDatagramEnd = "\n~~datagram~~\n";

std::vector<std::string_view> Datagrams(std::string_view input) {
    std::vector<std::string_view> datagrams;
    for (;;) {
        std::size_t end = input.find(kDatagramEnd);
        datagrams.push_back(input.substr(0, end));
        if (end == std::string_view::npos) return datagrams;
        input.remove_prefix(end + kDatagramEnd.size());
    }
}

// The rule of a datagram's head, judged byte by byte: 00, the id, "splitnum", a NUL,
// and a number byte whose low seven bits are below the bound; at most the largest size.
std::optional<unsigned char> NumberByRule(std::string_view datagram) {
    const std::string_view head("\0\x01\x02\x03\x04splitnum\0", 14);
    if (datagram.size() < 15 || datagram.size() > servers::MaxReplyDatagramSize || datagram.substr(0, 14) != head)
        return std::nullopt;
    unsigned char number = static_cast<unsigned char>(datagram[14]);
    if ((number & 0x7F) >= servers::MaxReplyDatagrams) return std::nullopt;
    return number;
}

// The input's bytes with control characters as blanks, as names are shown.
std::string Cleaned(std::string_view input) {
    std::string text(input);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return text;
}

bool InRange(const std::optional<int>& value, int low, int high) { return !value || (*value >= low && *value <= high); }

// A name or label as it may be kept: within the bound, no blank before it, no control
// characters, and made of the input's own bytes.
void CheckName(const std::string& name, const std::string& cleanedInput, const char* what) {
    Expect(name.size() <= servers::MaxPlayerName, std::string(what) + " over the bound");
    Expect(name.empty() || name.front() != ' ', std::string(what) + " with a leading blank");
    for (unsigned char c : name) Expect(c >= 32 && c != 127, std::string(what) + " with a control character");
    if (name.empty()) return;
    Expect(cleanedInput.find(name) != std::string::npos, std::string(what) + " that is not in the reply: " + name);
}

void RunSplitReply(const std::string& input) {
    servers::SplitReplyReader reader(kReplyId);
    std::set<std::size_t> numbers;
    std::optional<std::size_t> lastByRule;
    for (std::string_view datagram : Datagrams(input)) {
        std::optional<unsigned char> number = NumberByRule(datagram);
        bool taken = reader.Add(datagram);
        Expect(!taken || number.has_value(), "took a datagram whose head is none");
        if (!taken) continue;
        const std::size_t index = *number & 0x7F;
        Expect(numbers.insert(index).second, "took a datagram number twice");
        Expect(!lastByRule || index < *lastByRule, "took a datagram after the last one");
        if (*number & 0x80) {
            Expect(!lastByRule && *numbers.rbegin() == index, "took a last datagram before one after it");
            lastByRule = index;
        }
    }
    bool wholeByRule = lastByRule && numbers.size() == *lastByRule + 1;
    Expect(reader.Complete() == wholeByRule, "complete is not what the datagrams taken say");
    Expect(reader.Started() == !numbers.empty(), "started is not what the datagrams taken say");

    servers::PlayersReply reply = reader.Read();
    Expect(reply == reader.Read(), "reading twice gave two replies");
    Expect(reply.Players.Incomplete == !wholeByRule, "incomplete is not what the datagrams taken say");
    const std::string cleanedInput = Cleaned(input);
    const servers::Roster& roster = reply.Players;
    Expect(roster.Players.size() <= servers::MaxPlayersPerServer, "more players than the bound");
    Expect(roster.Teams.size() <= servers::MaxTeams, "more teams than the bound");
    for (const servers::Player& player : roster.Players) {
        CheckName(player.Name, cleanedInput, "a name");
        Expect(InRange(player.Score, -99'999, 999'999) && InRange(player.Kills, 0, 99'999) &&
                   InRange(player.Deaths, 0, 99'999) && InRange(player.Ping, 0, 9'999) && InRange(player.Team, 0, 255),
               "a number out of its range");
    }
    for (const servers::Team& team : roster.Teams) {
        CheckName(team.Label, cleanedInput, "a team label");
        Expect(team.Index >= 1 && team.Index <= static_cast<int>(servers::MaxTeams), "a team index out of range");
    }
    Expect(std::is_sorted(roster.Teams.begin(), roster.Teams.end(),
                          [](const servers::Team& a, const servers::Team& b) { return a.Index <= b.Index; }),
           "teams out of order or twice");
    Expect(InRange(reply.Status.Players, 0, 999) && InRange(reply.Status.MaxPlayers, 0, 999) &&
               InRange(reply.MapSize, 0, 999) && (!reply.GamePort || *reply.GamePort >= 1),
           "an absurd count");
}

}  // namespace

std::vector<Target> MakePlayersTargets() {
    return {
        {"split-reply",
         servers::MaxReplyDatagrams * (servers::MaxReplyDatagramSize + kDatagramEnd.size()) + 64,
         {std::string(kDatagramEnd),
          std::string("\0\x01\x02\x03\x04splitnum\0", 14),
          std::string(1, '\0'),
          std::string(1, '\x01'),
          std::string(1, '\x02'),
          "\x80",
          "\x8F",
          "\x90",
          "\xFF",
          "player_",
          "score_",
          "skill_",
          "deaths_",
          "ping_",
          "team_",
          "AIBot_",
          "team_t",
          "hostname",
          "numplayers",
          "hostport",
          "bf2_mapsize",
          "-99999",
          "999999",
          "1000000",
          "\xC3\xA9",
          "\xF0\x9F\x98\x80"},
         RunSplitReply},
    };
}

}  // namespace gw::fuzz
