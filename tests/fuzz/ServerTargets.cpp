// The readers of what the network gives the servers window: the list's answer, a
// server's reply to the direct query, and join links.
#include "Targets.h"

#include <nlohmann/json.hpp>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "launch/GameCommand.h"
#include "servers/Address.h"
#include "servers/Join.h"
#include "servers/JoinLink.h"
#include "servers/ServerText.h"
#include "servers/list/ListJsonFields.h"
#include "servers/list/ListPage.h"
#include "servers/query/QueryProtocol.h"
#include "system/Error.h"

namespace gw::fuzz {

namespace {

void Expect(bool holds, const std::string& what) {
    if (!holds) throw Failure(what);
}

// A text as the window may show it: at most 256 bytes, no control characters.
bool ShowableText(const std::string& text) {
    if (text.size() > servers::MaxServerText) return false;
    for (unsigned char c : text)
        if (c < 32 || c == 127) return false;
    return true;
}

bool ValidCount(const std::optional<int>& count) { return !count || (*count >= 0 && *count <= 999); }

// ---- the list's answer --------------------------------------------------------------

using Json = nlohmann::json;

// The servers of a page that can be used, judged on the parsed tree directly: objects
// whose "ip" is a text that is a dotted address outside 0.0.0.0/8 and 224.0.0.0-
// 255.255.255.255, and whose "port" is a whole number of 1-65535; of a server listed
// twice the first; at most the list's bound. None when the text is no page at all.
std::optional<std::vector<const Json*>> UsableServersByRule(const Json& page) {
    // Deeper nesting than a page needs is refused before parsing; the rule takes the
    // reader's word for that and checks it holds no usable page below that depth.
    if (page.is_discarded() || !page.is_object() || !page.contains("servers") || !page["servers"].is_array())
        return std::nullopt;
    std::vector<const Json*> usable;
    std::set<std::pair<std::string, long long>> seen;
    for (const Json& entry : page["servers"]) {
        if (!entry.is_object() || !entry.contains("ip") || !entry.contains("port")) continue;
        const Json& ip = entry["ip"];
        if (!ip.is_string()) continue;
        std::optional<std::uint32_t> address = servers::ParseIpv4(ip.get<std::string>());
        if (!address || (*address >> 24) == 0 || (*address >> 24) >= 224) continue;
        std::optional<long long> port = servers::JsonWholeField(entry, "port", 1, 65535);
        if (!port) continue;
        if (!seen.emplace(ip.get<std::string>(), *port).second) continue;
        if (usable.size() < servers::MaxListedServers) usable.push_back(&entry);
    }
    return usable;
}

// What the reader gives for the input, and whether it kept its promise to take or
// refuse the page as the rule does.
// `tree` is the input parsed, which the rule's servers point into.
std::optional<servers::ListPage> ReadPageAsTheRuleDoes(const std::string& input, const Json& tree,
                                                       std::optional<std::vector<const Json*>>& byRule) {
    std::optional<servers::ListPage> page;
    try {
        page = servers::ParseListPage(input);
    } catch (const gw::Error&) {
    }
    byRule = UsableServersByRule(tree);
    if (!page) {
        Expect(!byRule || servers::JsonNestingDepth(input) > servers::MaxJsonDepth, "refused a page the rule reads");
        return std::nullopt;
    }
    Expect(byRule.has_value(), "read a page the rule refuses");
    Expect(page->Servers.size() == byRule->size(),
           "kept " + std::to_string(page->Servers.size()) + " servers, by rule " + std::to_string(byRule->size()));
    return page;
}

void RunListAnswer(const std::string& input) {
    const Json tree = Json::parse(input, nullptr, false);
    std::optional<std::vector<const Json*>> byRule;
    std::optional<servers::ListPage> page = ReadPageAsTheRuleDoes(input, tree, byRule);
    if (!page) return;
    for (const servers::ListedServer& server : page->Servers) {
        Expect(servers::CanBeGameServer(server.Ip) && server.Port >= 1, "kept a server without a valid address");
        Expect(input.find(server.Ip) != std::string::npos || input.find("\\u") != std::string::npos,
               "an address that is not in the answer: " + server.Ip);
        for (const std::string* text : {&server.Name, &server.MapName, &server.GameType, &server.GameVariant})
            Expect(ShowableText(*text), "a text that cannot be shown");
        Expect(ValidCount(server.Players) && ValidCount(server.MaxPlayers), "an absurd player count");
    }
    Expect(page->Cursor.size() <= input.size(), "a cursor longer than the answer");
}

// ---- the players of the list's servers --------------------------------------------------

// A name or label as kept: at most MaxPlayerName bytes, no blank before it, no control
// character (C0, DEL, or C1 as UTF-8 writes it), and whole UTF-8 characters.
bool KeepableName(const std::string& name) {
    if (name.size() > servers::MaxPlayerName || (!name.empty() && name.front() == ' ')) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c == 127) return false;
        if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F) return false;
    }
    // JSON's texts are UTF-8, so what is kept must be too: a cut never splits a character.
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()), nullptr, 0) >
               0 ||
           name.empty();
}

bool Within(const std::optional<int>& value, int min, int max) { return !value || (*value >= min && *value <= max); }

// The player objects of a server's "players", by the tree: how many the reader keeps.
std::size_t PlayerObjects(const Json& server) {
    auto players = server.find("players");
    if (players == server.end() || !players->is_array()) return 0;
    return static_cast<std::size_t>(
        std::count_if(players->begin(), players->end(), [](const Json& p) { return p.is_object(); }));
}

void RunListPlayers(const std::string& input) {
    const Json tree = Json::parse(input, nullptr, false);
    std::optional<std::vector<const Json*>> byRule;
    std::optional<servers::ListPage> page = ReadPageAsTheRuleDoes(input, tree, byRule);
    if (!page) return;
    std::size_t inAll = 0, byRuleInAll = 0;
    for (std::size_t i = 0; i < page->Servers.size(); ++i) {
        const servers::Roster& roster = page->Servers[i].Roster;
        const std::size_t expected = std::min(
            {PlayerObjects(*(*byRule)[i]), servers::MaxPlayersPerServer, servers::MaxPlayersInList - byRuleInAll});
        byRuleInAll += expected;
        Expect(roster.Players.size() == expected, "kept " + std::to_string(roster.Players.size()) +
                                                      " players of a server, by rule " + std::to_string(expected));
        inAll += roster.Players.size();
        for (const servers::Player& player : roster.Players) {
            Expect(KeepableName(player.Name),
                   "a name that is too long, cut inside a letter, has a leading blank or holds a control");
            Expect(Within(player.Score, -servers::MaxPlayerScore, servers::MaxPlayerScore) &&
                       Within(player.Kills, 0, servers::MaxPlayerKills) &&
                       Within(player.Deaths, 0, servers::MaxPlayerKills) &&
                       Within(player.Ping, 0, servers::MaxPlayerPing) && Within(player.Team, 0, servers::MaxTeamIndex),
                   "an absurd number of a player");
        }
        Expect(roster.Teams.size() <= servers::MaxTeamsPerServer, "more teams than the bound");
        for (std::size_t t = 0; t < roster.Teams.size(); ++t) {
            const servers::Team& team = roster.Teams[t];
            Expect(team.Index >= 0 && team.Index <= servers::MaxTeamIndex, "a team's index out of bounds");
            Expect(KeepableName(team.Label), "a team label that is too long or holds a control");
            Expect(Within(team.Tickets, 0, servers::MaxTeamTickets), "absurd tickets");
            for (std::size_t u = 0; u < t; ++u) Expect(roster.Teams[u].Index != team.Index, "a team listed twice");
        }
    }
    Expect(inAll == page->PlayersKept && inAll <= servers::MaxPlayersInList, "players kept beyond the list's bound");
}

// ---- the direct query's reply --------------------------------------------------------

constexpr std::uint32_t kReplyId = 0x01020304;

// The reply's rule, read token by token: 00 and the id, then NUL-ended texts in which
// the first empty one at a key's place ends the pairs; no such end, no reply.
std::optional<std::size_t> PairsByRule(std::string_view input) {
    if (input.size() < 5 || input.substr(0, 5) != std::string_view("\0\x01\x02\x03\x04", 5)) return std::nullopt;
    std::vector<std::string_view> tokens;
    std::string_view rest = input.substr(5);
    for (std::size_t end; (end = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(end + 1))
        tokens.push_back(rest.substr(0, end));
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < tokens.size(); i += 2) {
        if (tokens[i].empty()) {
            std::size_t distinct = 0;
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(k), keys[k]) ==
                    keys.begin() + static_cast<std::ptrdiff_t>(k))
                    ++distinct;
            return distinct;
        }
        if (i + 1 == tokens.size()) return std::nullopt;
        keys.push_back(tokens[i]);
    }
    return std::nullopt;
}

void RunQueryReply(const std::string& input) {
    auto keys = servers::ParseQueryReply(input, kReplyId);
    std::optional<std::size_t> expected = PairsByRule(input);
    Expect(keys.has_value() == expected.has_value(), keys ? "read a reply the rule refuses" : "refused a reply");
    if (!keys) return;
    Expect(keys->size() == *expected,
           "read " + std::to_string(keys->size()) + " keys, by rule " + std::to_string(*expected));
    servers::ServerStatus status = servers::StatusFromReply(*keys, 1);
    for (const std::string* text : {&status.Name, &status.Map, &status.Mod, &status.GameType})
        Expect(ShowableText(*text), "a text that cannot be shown");
    Expect(ValidCount(status.Players) && ValidCount(status.MaxPlayers), "an absurd player count");
}

// ---- join links ------------------------------------------------------------------------

// The words of a command line split at blanks.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

void RunJoinLink(const std::string& input) {
    std::optional<servers::JoinLink> link;
    try {
        link = servers::ParseJoinLink(input);
    } catch (const gw::Error& e) {
        Expect(std::string_view(e.what()).size() < 600, "a message out of proportion");
        return;
    }
    Expect(servers::IsJoinLink(input), "took a link without bf2://");
    Expect(servers::IsHostName(link->Address.Host) && link->Address.Port >= 1, "took an address that is none");
    std::string head = input.substr(0, 6 + link->Address.Host.size() + 1);
    Expect(head.substr(6) == link->Address.Host + ":", "the address is not the link's own");
    for (unsigned char c : link->ModFolder)
        Expect(c >= 32 && c != 127 && std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) == std::string::npos,
               "a mod folder that is no plain name");

    // Nothing of the link can add an option to the game's command line.
    const catalogue::Mod mod("Mod", "mod", "", "", "");
    launch::GameCommand command = servers::BuildJoinCommand(mod, "C:\\Games\\BF2", {},
                                                            {link->Address.Host, link->Address.Port});
    std::vector<std::string> words = Words(command.Parameters);
    Expect(words.size() == 8 && words[4] == "+joinServer" && words[5] == link->Address.Host && words[6] == "+port" &&
               words[7] == std::to_string(link->Address.Port),
           "the command line is not the join's: " + command.Parameters);
}

}  // namespace

std::vector<Target> MakeServerTargets() {
    return {
        {"list-answer",
         64 * 1024,
         {"{",
          "}",
          "[",
          "]",
          "\"servers\":",
          "\"ip\":",
          "\"port\":",
          "\"queryPort\":",
          "\"numPlayers\":",
          "null",
          "true",
          "-1",
          "65535",
          "65536",
          "1e3",
          "1000000000000",
          "\"1.2.3.4\"",
          "\\u0000",
          "\"cursor\":",
          "\"hasMore\":true",
          ","},
         RunListAnswer},
        {"list-players",
         64 * 1024,
         {"{",
          "}",
          "[",
          "]",
          "\"players\":[",
          "\"teams\":[",
          "\"name\":",
          "\"score\":",
          "\"team\":",
          "\"teamLabel\":",
          "\"index\":",
          "\"label\":",
          "\"aiBot\":true",
          "\"\\u0085\"",
          "\"\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\\u00e4\"",
          "\"\\t\"",
          "1000001",
          "-1",
          "255",
          "256",
          "null",
          "\"ip\":\"1.2.3.4\",\"port\":1",
          ","},
         RunListPlayers},
        {"query-reply",
         1400,
         {std::string(1, '\0'), std::string("\0\x01\x02\x03\x04", 5), "hostname", "numplayers", "maxplayers",
          "gamevariant", "password", "999", "1000", "\xFF"},
         RunQueryReply},
        {"join-link",
         1024,
         {"bf2://", "BF2://", ":", "/", "?mod=", "%20", "%2F", "%", "65535", "65536", "0", "1.2.3.4", ".", "-", " ",
          "+password", "\"", "&"},
         RunJoinLink},
    };
}

}  // namespace gw::fuzz
