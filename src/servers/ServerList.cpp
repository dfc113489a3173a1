/*
 * Turns the JSON text of a list page into server entries, and works out the addresses that lists
 * and their further pages are read from. ParseListPage checks the nesting depth, lets the SAX
 * parser drive a PageReader, and then takes the page from Finish. The reader keeps a stack of
 * frames and one draft each for the current server, player and team; a draft is checked and stored
 * only when its object closes. The set of known addresses can belong to the caller, in which case
 * servers already in it are dropped as repeats. The remaining functions only work on text and
 * settings.
 */
#include "servers/ServerList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "servers/Address.h"
#include "servers/JsonFields.h"
#include "servers/ServerText.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using Json = nlohmann::json;

// Only `text` is folded, so `prefix` must be given in lower case, as the callers here do.
bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A whole number of the JSON text, as the SAX reader hands it over: signed or not.
struct WholeNumber {
    bool Negative = false;
    // The distance from zero: -5 is Negative with 5. Unsigned 64 bits hold both the lowest signed
    // value's magnitude and the largest unsigned number.
    std::uint64_t Magnitude = 0;
};

std::optional<long long> Within(const WholeNumber& number, long long min, long long max) {
    // The lower limit is turned into a magnitude by adding 1 before negating and 1 after, because
    // negating the lowest long long directly would overflow: -1000 becomes 999, then 1000.
    if (number.Negative) {
        // Magnitude of a negative int64 fits in uint64.
        if (min >= 0 || number.Magnitude > static_cast<std::uint64_t>(-(min + 1)) + 1) return std::nullopt;
        // Goes by way of magnitude - 1 for the same reason: 5 gives 4, then -4, then -5. A
        // negative number has a magnitude of at least 1, so the subtraction cannot wrap.
        return -static_cast<long long>(number.Magnitude - 1) - 1;
    }
    if (max < 0 || number.Magnitude > static_cast<std::uint64_t>(max)) return std::nullopt;
    const auto value = static_cast<long long>(number.Magnitude);
    return value < min ? std::nullopt : std::optional<long long>(value);
}

std::optional<int> IntWithin(const WholeNumber& number, int min, int max) {
    // The limits are ints, so a value that passes them fits the cast.
    std::optional<long long> value = Within(number, min, max);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// Reads a page as a stream of JSON events, keeping only what a server row needs: no
// tree of the document is built, and an unknown value (however large) is passed over
// as it streams by. Each open object or array is a frame saying what it is.
class PageReader final : public nlohmann::json_sax<Json> {
public:
    // listed_ refers to the caller's set when there is one, and kept servers are added to that set
    // directly. Otherwise it refers to the reader's own, which catches repeats within this page
    // only.
    explicit PageReader(const PageBounds& bounds)
        : bounds_(bounds), listed_(bounds.Listed != nullptr ? *bounds.Listed : ownListed_) {}

    // Call once, after a parse that succeeded, since the page is moved out. An empty "servers"
    // array is a valid page; a missing one, or a "servers" that is not an array, is an error.
    ListPage Finish() {
        const gw::Error notAList("the answer is not a server list");
        if (!topIsObject_ || !sawServers_) throw notAList;
        page_.HasMore = hasMore_;
        return std::move(page_);
    }

    bool null() override { return Scalar(Value{}); }
    bool boolean(bool value) override { return Scalar(Value{.Kind = Value::Type::Bool, .Flag = value}); }
    bool number_integer(number_integer_t value) override {
        // Adding 1 before the negation keeps the lowest 64-bit integer from overflowing.
        WholeNumber number{
            value < 0, value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value)};
        return Scalar(Value{.Kind = Value::Type::Whole, .Number = number});
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Scalar(Value{.Kind = Value::Type::Whole, .Number = {false, value}});
    }
    // A number written with a fraction or exponent counts as no whole number, so 12.0 gives no
    // player count.
    bool number_float(number_float_t, const string_t&) override { return Scalar(Value{}); }
    // Text points at the parser's own string, so a Value must not outlive the call.
    bool string(string_t& value) override { return Scalar(Value{.Kind = Value::Type::Text, .Text = &value}); }
    bool binary(binary_t&) override { return Scalar(Value{}); }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // Each known key first clears its field, before the value is seen. So when a key comes twice
    // and the second value is unusable, the field ends up empty instead of keeping the first
    // value.
    bool key(string_t& key) override {
        key_ = key;
        switch (frames_.back()) {
            case Frame::Top:
                // The first array's addresses must leave listed_ as well: if they stayed, the same
                // servers in the second array would pass for repeats and be dropped.
                if (key_ == "servers") {
                    // Of a field given twice the last counts, as a parsed tree keeps it.
                    for (const ListedServer& server : page_.Servers) listed_.erase({server.Ip, server.Port});
                    page_.Servers.clear();
                    page_.LastServer.reset();
                    page_.Cut = false;
                    page_.PlayersKept = 0;
                    sawServers_ = false;
                } else if (key_ == "cursor") {
                    page_.Cursor.clear();
                } else if (key_ == "hasMore") {
                    hasMore_ = false;
                }
                break;
            case Frame::Server:
                ForgetServerField();
                break;
            case Frame::Player:
                ForgetPlayerField();
                break;
            case Frame::Team:
                ForgetTeamField();
                break;
            default:
                break;
        }
        return true;
    }

    // Returning false makes sax_parse report failure instead of throwing, and ParseListPage then
    // raises its own error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Skipped covers everything not wanted. Whatever opens inside a Skipped frame is Skipped too,
    // so a "servers" or "players" key deeper in an unknown value has no effect.
    enum class Frame { Top, Servers, Server, Players, Player, Teams, Team, Skipped };

    struct Value {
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
        // Kept apart from Server.Port so that a missing or invalid port can be told from a real
        // one when the server ends.
        std::optional<long long> Port;
        // Held until the server ends, because "teams" may come after "players" in the text.
        std::vector<std::pair<int, std::string>> TeamLabels;  // from the players' "teamLabel"
    };
    struct PlayerDraft {
        servers::Player Player;
        std::string TeamLabel;
    };

    // Chooses the new frame from the enclosing one and the last key. For a player the stack reads
    // Top, Servers, Server, Players, Player; a value of the wrong shape, such as an object under
    // "players", becomes Skipped.
    bool Open(bool object) {
        if (frames_.empty()) {
            topIsObject_ = object;
            frames_.push_back(object ? Frame::Top : Frame::Skipped);
            return true;
        }
        Frame next = Frame::Skipped;
        switch (frames_.back()) {
            case Frame::Top:
                if (!object && key_ == "servers") {
                    next = Frame::Servers;
                    sawServers_ = true;
                }
                break;
            case Frame::Servers:
                if (object) {
                    next = Frame::Server;
                    // A fresh draft, so that fields this server leaves out do not show the
                    // previous server's values.
                    server_ = ServerDraft{};
                }
                break;
            case Frame::Server:
                if (!object && key_ == "players") next = Frame::Players;
                if (!object && key_ == "teams") next = Frame::Teams;
                break;
            case Frame::Players:
                if (object) {
                    next = Frame::Player;
                    player_ = PlayerDraft{};
                }
                break;
            case Frame::Teams:
                if (object) {
                    next = Frame::Team;
                    team_ = {};
                    teamIndex_.reset();
                }
                break;
            default:
                break;
        }
        // A frame is pushed even for skipped values, so each Close pops the one that belongs to
        // it.
        frames_.push_back(next);
        return true;
    }

    // Inner objects close first, so the players and teams are already in server_ when EndServer
    // looks at it.
    bool Close() {
        const Frame closed = frames_.back();
        frames_.pop_back();
        if (closed == Frame::Server) EndServer();
        if (closed == Frame::Player) EndPlayer();
        if (closed == Frame::Team) EndTeam();
        return true;
    }

    bool Scalar(const Value& value) {
        if (frames_.empty()) return true;  // a page that is one plain value: no list
        switch (frames_.back()) {
            case Frame::Top:
                if (key_ == "cursor") {
                    // A longer cursor is ignored, which leaves it empty, as key() has just cleared
                    // it.
                    if (value.Kind == Value::Type::Text && value.Text->size() <= 1024) page_.Cursor = *value.Text;
                    // A cursor given as a number is kept as its decimal text, 42 as "42" and -1 as
                    // "-1".
                    if (value.Kind == Value::Type::Whole)
                        page_.Cursor = (value.Number.Negative ? "-" : "") + std::to_string(value.Number.Magnitude);
                } else if (key_ == "hasMore") {
                    hasMore_ = value.Kind == Value::Type::Bool && value.Flag;
                }
                break;
            case Frame::Server:
                ServerField(value);
                break;
            case Frame::Player:
                PlayerField(value);
                break;
            case Frame::Team:
                TeamField(value);
                break;
            default:
                break;
        }
        return true;
    }

    static std::string Text(const Value& value) {
        return value.Kind == Value::Type::Text ? ServerTextFromUtf8(*value.Text) : std::string();
    }
    // Out of range means no value, not the nearest limit: a count above `max` is left unknown.
    static std::optional<int> Count(const Value& value, int min, int max) {
        return value.Kind == Value::Type::Whole ? IntWithin(value.Number, min, max) : std::nullopt;
    }

    // Must clear every field that ServerField can set. A field added there without a branch here
    // would keep an earlier value when its key is given twice with an unusable second value.
    void ForgetServerField() {
        ListedServer& s = server_.Server;
        if (key_ == "ip") {
            server_.IpValid = false;
            s.Ip.clear();
        } else if (key_ == "port") {
            server_.Port.reset();
        } else if (key_ == "queryPort") {
            s.QueryPort = 0;
        } else if (key_ == "name") {
            s.Name.clear();
        } else if (key_ == "numPlayers") {
            s.Players.reset();
        } else if (key_ == "maxPlayers") {
            s.MaxPlayers.reset();
        } else if (key_ == "mapName") {
            s.MapName.clear();
        } else if (key_ == "mapSize") {
            s.MapSize.reset();
        } else if (key_ == "gameVersion") {
            s.GameVersion.clear();
        } else if (key_ == "gameType") {
            s.GameType.clear();
        } else if (key_ == "gameVariant") {
            s.GameVariant.clear();
        } else if (key_ == "password") {
            s.Password = false;
        } else if (key_ == "players") {
            // PlayersKept needs no correction here, because a server's players are added to it
            // only when the server is kept.
            s.Roster.Players.clear();
            server_.TeamLabels.clear();
        } else if (key_ == "teams") {
            s.Roster.Teams.clear();
        } else {
            ForgetRule();
        }
    }

    // The server's rules: a switch is true or false (or 1 and 0), the texts are texts.
    std::optional<bool>* RuleSwitch() {
        ServerRules& r = server_.Server.Rules;
        // One table of names serves both clearing and setting. Null means that the key is no
        // switch, and the caller then tries the texts.
        if (key_ == "ranked") return &r.Ranked;
        if (key_ == "anticheat") return &r.AntiCheat;
        if (key_ == "friendlyfire") return &r.FriendlyFire;
        if (key_ == "autobalance") return &r.Autobalance;
        if (key_ == "voip") return &r.Voip;
        if (key_ == "battlerecorder") return &r.BattleRecorder;
        return nullptr;
    }
    std::string* RuleText() {
        ServerRules& r = server_.Server.Rules;
        if (key_ == "tkmode") return &r.TeamKillMode;
        if (key_ == "sponsorText") return &r.SponsorText;
        if (key_ == "demoIndex") return &r.DemoIndex;
        return nullptr;
    }
    void ForgetRule() {
        if (std::optional<bool>* rule = RuleSwitch()) rule->reset();
        if (std::string* rule = RuleText()) rule->clear();
    }
    void RuleField(const Value& value) {
        if (std::optional<bool>* rule = RuleSwitch()) {
            if (value.Kind == Value::Type::Bool) *rule = value.Flag;
            // Other numbers, such as 2 or -1, leave the switch unset, as ForgetRule has already
            // cleared it.
            if (value.Kind == Value::Type::Whole && !value.Number.Negative && value.Number.Magnitude <= 1)
                *rule = value.Number.Magnitude == 1;
        } else if (std::string* rule = RuleText()) {
            *rule = Text(value);
        }
    }

    void ServerField(const Value& value) {
        ListedServer& s = server_.Server;
        if (key_ == "ip") {
            if (value.Kind == Value::Type::Text && IsDottedIpv4(*value.Text)) {
                s.Ip = *value.Text;
                server_.IpValid = true;
            }
        } else if (key_ == "port") {
            // A port outside 1 to 65535 gives none, and EndServer then drops the server.
            if (value.Kind == Value::Type::Whole) server_.Port = Within(value.Number, 1, 65535);
        } else if (key_ == "queryPort") {
            // A query port that is no port leaves the server unasked rather than asking
            // 29900: several servers often share an address, each with its own query
            // port, and the answer of another would show a wrong name, map and mod.
            if (value.Kind == Value::Type::Whole)
                s.QueryPort = static_cast<unsigned short>(Within(value.Number, 1, 65535).value_or(0));
        } else if (key_ == "name") {
            s.Name = Text(value);
        } else if (key_ == "numPlayers") {
            s.Players = Count(value, 0, MaxPlayerCount);
        } else if (key_ == "maxPlayers") {
            s.MaxPlayers = Count(value, 0, MaxPlayerCount);
        } else if (key_ == "mapName") {
            s.MapName = Text(value);
        } else if (key_ == "mapSize") {
            s.MapSize = Count(value, 0, MaxMapSize);
        } else if (key_ == "gameVersion") {
            s.GameVersion = Text(value);
        } else if (key_ == "gameType") {
            s.GameType = Text(value);
        } else if (key_ == "gameVariant") {
            s.GameVariant = Text(value);
        } else if (key_ == "password") {
            s.Password = value.Kind == Value::Type::Bool && value.Flag;
        } else {
            RuleField(value);
        }
    }

    void EndServer() {
        // Without a valid address and port the server is dropped whole, and its players count
        // towards no limit.
        if (!server_.IpValid || !server_.Port || !CanBeGameServer(server_.Server.Ip)) return;
        ListedServer& s = server_.Server;
        s.Port = static_cast<unsigned short>(*server_.Port);
        // Set before the checks for repeats and for the limit, so it names the last valid server
        // read, even when that one is not kept.
        page_.LastServer.emplace(s.Ip, s.Port);
        // Tested before the limit, so repeats after a full page do not mark it as cut.
        if (listed_.contains({s.Ip, s.Port})) return;
        if (page_.Servers.size() >= bounds_.Servers) {
            page_.Cut = true;
            return;
        }
        listed_.emplace(s.Ip, s.Port);
        // Labels from the players only fill gaps: a team without a label takes it, one that has a
        // label keeps its own, and a team not in "teams" is added with no ticket count while there
        // is room.
        for (const auto& [index, label] : server_.TeamLabels) {
            auto team = std::find_if(s.Roster.Teams.begin(), s.Roster.Teams.end(),
                                     [&](const Team& t) { return t.Index == index; });
            if (team == s.Roster.Teams.end()) {
                if (s.Roster.Teams.size() < MaxTeamsPerServer) s.Roster.Teams.push_back({index, label});
            } else if (team->Label.empty()) {
                team->Label = label;
            }
        }
        // The players' room grew by doubling: what is kept takes only what it needs.
        s.Roster.Players.shrink_to_fit();
        // Counted before the move in the next step, which takes the roster away.
        page_.PlayersKept += s.Roster.Players.size();
        page_.Servers.push_back(std::move(s));
    }

    void ForgetPlayerField() {
        Player& p = player_.Player;
        if (key_ == "name")
            p.Name.clear();
        else if (key_ == "score")
            p.Score.reset();
        else if (key_ == "kills")
            p.Kills.reset();
        else if (key_ == "deaths")
            p.Deaths.reset();
        else if (key_ == "ping")
            p.Ping.reset();
        else if (key_ == "team")
            p.Team.reset();
        else if (key_ == "teamLabel")
            player_.TeamLabel.clear();
        else if (key_ == "aiBot")
            p.Bot = false;
    }

    // Keep in step with ForgetPlayerField, which empties each of these fields when its key
    // appears.
    void PlayerField(const Value& value) {
        Player& p = player_.Player;
        if (key_ == "name") {
            if (value.Kind == Value::Type::Text) p.Name = CleanPlayerName(*value.Text, MaxPlayerName);
        } else if (key_ == "score") {
            p.Score = Count(value, -MaxPlayerScore, MaxPlayerScore);
        } else if (key_ == "kills") {
            p.Kills = Count(value, 0, MaxPlayerKills);
        } else if (key_ == "deaths") {
            p.Deaths = Count(value, 0, MaxPlayerKills);
        } else if (key_ == "ping") {
            p.Ping = Count(value, 0, MaxPlayerPing);
        } else if (key_ == "team") {
            p.Team = Count(value, 0, MaxTeamIndex);
        } else if (key_ == "teamLabel") {
            if (value.Kind == Value::Type::Text) player_.TeamLabel = CleanPlayerName(*value.Text, MaxPlayerName);
        } else if (key_ == "aiBot") {
            p.Bot = value.Kind == Value::Type::Bool && value.Flag;
        }
    }

    void EndPlayer() {
        std::vector<Player>& players = server_.Server.Roster.Players;
        // The second limit spans the page: players of the servers kept so far plus those of this
        // one. With a limit of 1000 and 990 kept, this server can take 10. A player refused here
        // does not supply a team label either.
        if (players.size() >= MaxPlayersPerServer || page_.PlayersKept + players.size() >= bounds_.Players) return;
        if (player_.Player.Team && !player_.TeamLabel.empty()) {
            const int team = *player_.Player.Team;
            // The first label seen for a team stands; later players of that team do not change it.
            if (std::none_of(server_.TeamLabels.begin(), server_.TeamLabels.end(),
                             [&](const auto& known) { return known.first == team; }))
                server_.TeamLabels.emplace_back(team, std::move(player_.TeamLabel));
        }
        players.push_back(std::move(player_.Player));
    }

    void ForgetTeamField() {
        if (key_ == "index")
            teamIndex_.reset();
        else if (key_ == "label")
            team_.Label.clear();
        else if (key_ == "tickets")
            team_.Tickets.reset();
    }

    void TeamField(const Value& value) {
        if (key_ == "index") {
            // Held outside team_ so that a team without a usable index can be told from team 0.
            teamIndex_ = Count(value, 0, MaxTeamIndex);
        } else if (key_ == "label") {
            if (value.Kind == Value::Type::Text) team_.Label = CleanPlayerName(*value.Text, MaxPlayerName);
        } else if (key_ == "tickets") {
            team_.Tickets = Count(value, 0, MaxTeamTickets);
        }
    }

    void EndTeam() {
        std::vector<Team>& teams = server_.Server.Roster.Teams;
        if (!teamIndex_ || teams.size() >= MaxTeamsPerServer) return;
        // Among teams with the same index the first is kept, and the later ones are dropped with
        // their tickets.
        if (std::any_of(teams.begin(), teams.end(), [&](const Team& t) { return t.Index == *teamIndex_; })) return;
        team_.Index = *teamIndex_;
        teams.push_back(std::move(team_));
    }

    PageBounds bounds_;
    ServerAddresses ownListed_;
    ServerAddresses& listed_;
    ListPage page_;
    std::vector<Frame> frames_;
    // Stale while directly inside an array, whose elements have no key; the array frames therefore
    // never consult it.
    std::string key_;
    bool topIsObject_ = false;
    bool sawServers_ = false;
    bool hasMore_ = false;
    ServerDraft server_;
    PlayerDraft player_;
    Team team_;
    std::optional<int> teamIndex_;
};

}  // namespace

// Goes by the first part of the address alone: 1 to 223 pass, while 0 and everything from 224
// (multicast and reserved) are refused.
bool CanBeGameServer(const std::string& ip) {
    std::optional<std::uint32_t> address = ParseIpv4(ip);
    if (!address) return false;
    const std::uint32_t first = *address >> 24;
    return first != 0 && first < 224;
}

ListPage ParseListPage(const std::string& body, const PageBounds& bounds) {
    const gw::Error notAList("the answer is not a server list");
    // Checked on the raw text, so a body nested too deeply is refused before the reader stacks a
    // frame for each level.
    if (JsonNestingDepth(body) > MaxJsonDepth) throw notAList;
    PageReader reader(bounds);
    // False for broken JSON, and also for an empty body or text after the closing brace. Servers
    // read before the error are discarded with the reader.
    if (!Json::sax_parse(body, &reader)) throw notAList;
    return reader.Finish();
}

// Splits the address into scheme, host, port and path, and throws the same error whichever part is
// wrong.
ListAddress ParseListUrl(const std::string& url) {
    const gw::Error bad("the address \"" + url + "\" is not an http or https address");
    ListAddress address;
    std::size_t schemeEnd = 0;
    if (StartsWithIgnoringCase(url, "https://")) {
        address.Secure = true;
        schemeEnd = 8;
    } else if (StartsWithIgnoringCase(url, "http://")) {
        schemeEnd = 7;
    } else {
        throw bad;
    }
    // Only visible ASCII gets through, so neither a blank nor a line break can end up in the host
    // or the request path.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) >= 127 || c == '#' || c == '\\')
            throw bad;
    // A "?" ends the host as well, since a query may follow it without any path.
    std::size_t authorityEnd = url.find_first_of("/?", schemeEnd);
    if (authorityEnd == std::string::npos) authorityEnd = url.size();
    std::string authority = url.substr(schemeEnd, authorityEnd - schemeEnd);
    if (authority.find('@') != std::string::npos) throw bad;
    std::size_t colon = authority.find(':');
    address.Server.Host = authority.substr(0, colon);
    // The scheme's usual port, replaced when the address names one.
    address.Server.Port = address.Secure ? 443 : 80;
    if (colon != std::string::npos) {
        std::optional<unsigned short> port = ParsePort(std::string_view(authority).substr(colon + 1));
        if (!port) throw bad;
        address.Server.Port = *port;
    }
    if (!IsHostName(address.Server.Host)) throw bad;
    address.PathAndQuery = url.substr(authorityEnd);
    // A request path must start with "/": an empty one becomes "/", and "?a=1" becomes "/?a=1".
    if (address.PathAndQuery.empty() || address.PathAndQuery[0] == '?') address.PathAndQuery.insert(0, "/");
    return address;
}

std::string ReadListUrl(const gw::IniFile& ini, const std::string& publicList) {
    // An empty setting counts the same as an absent one.
    std::string url = ini.ReadString("Servers", "ListUrl", "");
    return url.empty() ? publicList : url;
}

// Derives the second list's address by replacing the first "/bf2/" of the path:
// "/list/bf2/servers?a=1" becomes "/list/fh2/servers?a=1", with host and query unchanged. Where
// there is nothing to replace, the public list is used.
std::string Fh2ListUrlBeside(const std::string& listUrl, const std::string& publicFh2List) {
    const std::size_t scheme = listUrl.find("://");
    if (scheme == std::string::npos) return publicFh2List;
    const std::size_t pathStart = listUrl.find_first_of("/?", scheme + 3);
    if (pathStart == std::string::npos || listUrl[pathStart] != '/') return publicFh2List;
    // The search ends at the query, so a "/bf2/" in a parameter is not touched. Without a "?" find
    // gives npos, and min takes the text's end.
    const std::size_t pathEnd = std::min(listUrl.find('?', pathStart), listUrl.size());
    static constexpr std::string_view kSegment = "/bf2/";
    // The whole segment with both slashes must fit before pathEnd, so a path that ends in "/bf2"
    // does not match.
    for (std::size_t at = pathStart; at + kSegment.size() <= pathEnd; ++at) {
        if (!StartsWithIgnoringCase(listUrl.substr(at, kSegment.size()), kSegment)) continue;
        std::string url = listUrl;
        url.replace(at, kSegment.size(), "/fh2/");
        return url;
    }
    return publicFh2List;
}

std::string ReadFh2ListUrl(const gw::IniFile& ini, const std::string& listUrl, const std::string& publicFh2List) {
    std::string url = ini.ReadString("Servers", "Fh2ListUrl", "");
    // A setting of its own wins; only without one is the address derived from `listUrl`.
    return url.empty() ? Fh2ListUrlBeside(listUrl, publicFh2List) : url;
}

// `firstPage` must be the first page's path each time, not an earlier result, or the cursors would
// pile up in the query.
std::string NextPagePath(const std::string& firstPage, const std::string& cursor, const std::string& afterIp,
                         unsigned short afterPort) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type matters: for bytes from 128 up, a signed char would make c >> 4 a negative
    // index into kHex. As an example, "a+b/" becomes "a%2Bb%2F".
    for (unsigned char c : cursor) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    // "/list" continues with "?cursor=", while "/list?a=1" continues with "&cursor=".
    char separator = firstPage.find('?') == std::string::npos ? '?' : '&';
    return firstPage + separator + "cursor=" + encoded + "&after=" + AddressText(afterIp, afterPort);
}

}  // namespace gw::servers
