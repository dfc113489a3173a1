// The readers of what the network gives the servers window: the list's answer, a
// server's reply to the direct query, and join links.
#include "Targets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

#include "launch/GameCommand.h"
#include "servers/Address.h"
#include "servers/Join.h"
#include "servers/JoinLink.h"
#include "servers/JsonFields.h"
#include "servers/Query.h"
#include "servers/ServerList.h"
#include "servers/ServerText.h"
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

// How many servers of a page can be used, judged on the parsed tree directly: objects
// whose "ip" is a text that is a dotted address and whose "port" is a whole number of
// 1-65535. None when the text is no page at all.
std::optional<std::size_t> UsableServersByRule(const std::string& input) {
    using Json = nlohmann::json;
    // Deeper nesting than a page needs is refused before parsing; the rule takes the
    // reader's word for that and checks it holds no usable page below that depth.
    Json page = Json::parse(input, nullptr, false);
    if (page.is_discarded() || !page.is_object() || !page.contains("servers") || !page["servers"].is_array())
        return std::nullopt;
    std::size_t usable = 0;
    for (const Json& entry : page["servers"]) {
        if (!entry.is_object() || !entry.contains("ip") || !entry.contains("port")) continue;
        const Json& ip = entry["ip"];
        if (!ip.is_string() || !servers::IsDottedIpv4(ip.get<std::string>())) continue;
        if (servers::JsonWholeField(entry, "port", 1, 65535)) ++usable;
    }
    return usable;
}

void RunListAnswer(const std::string& input) {
    std::optional<servers::ListPage> page;
    try {
        page = servers::ParseListPage(input);
    } catch (const gw::Error&) {
    }
    std::optional<std::size_t> expected = UsableServersByRule(input);
    if (!page) {
        Expect(!expected || servers::JsonNestingDepth(input) > servers::MaxJsonDepth, "refused a page the rule reads");
        return;
    }
    Expect(expected.has_value(), "read a page the rule refuses");
    Expect(page->Servers.size() == *expected,
           "kept " + std::to_string(page->Servers.size()) + " servers, by rule " + std::to_string(*expected));
    for (const servers::ListedServer& server : page->Servers) {
        Expect(servers::IsDottedIpv4(server.Ip) && server.Port >= 1, "kept a server without a valid address");
        Expect(input.find(server.Ip) != std::string::npos || input.find("\\u") != std::string::npos,
               "an address that is not in the answer: " + server.Ip);
        for (const std::string* text : {&server.Name, &server.MapName, &server.GameType, &server.GameVariant})
            Expect(ShowableText(*text), "a text that cannot be shown");
        Expect(ValidCount(server.Players) && ValidCount(server.MaxPlayers), "an absurd player count");
    }
    Expect(page->Cursor.size() <= input.size(), "a cursor longer than the answer");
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
