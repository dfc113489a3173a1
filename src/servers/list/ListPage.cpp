/*
 * Turns the text of one list page into server rows while the JSON parser streams it. ParseListPage
 * runs the parser over a PageReader, which keeps a stack of frames: Open tells from the enclosing
 * frame and the last key what a new object or array is, key and Scalar pass fields to the page or
 * the current draft, and Close hands a finished server, player or team to its End method. Players
 * and teams gather in the server being read, which reaches the page only when its own object
 * closes. Finish gives the page out after a successful parse.
 */
#include "servers/list/ListPage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "servers/Address.h"
#include "servers/list/ListFields.h"
#include "servers/list/ListJsonFields.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using Json = nlohmann::json;

// Reads a page as a stream of JSON events, keeping only what a server row needs: no
// tree of the document is built, and an unknown value (however large) is passed over
// as it streams by. Each open object or array is a frame saying what it is.
class PageReader final : public nlohmann::json_sax<Json> {
public:
    // `listed_` refers to the caller's set itself, which grows as servers are kept; without one,
    // repeats are caught within this page alone. A copy of the reader would go on using the first
    // reader's set.
    explicit PageReader(const PageBounds& bounds)
        : bounds_(bounds), listed_(bounds.Listed != nullptr ? *bounds.Listed : ownListed_) {}

    ListPage Finish() {
        const gw::Error notAList("the answer is not a server list");
        // A last "servers" that is no array leaves `sawServers_` false, so null there is refused
        // while an empty array gives an empty page.
        if (!topIsObject_ || !sawServers_) throw notAList;
        page_.HasMore = hasMore_;
        return std::move(page_);
    }

    bool null() override { return Scalar(ListValue{}); }
    bool boolean(bool value) override { return Scalar(ListValue{.Kind = ListValue::Type::Bool, .Flag = value}); }
    bool number_integer(number_integer_t value) override {
        // Adding 1 before negating keeps the lowest value from overflowing: -9223372036854775808
        // becomes 9223372036854775807, and the 1 is added back as unsigned. For -5 it is 4, then
        // 5.
        WholeNumber number{
            value < 0, value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value)};
        return Scalar(ListValue{.Kind = ListValue::Type::Whole, .Number = number});
    }
    bool number_unsigned(number_unsigned_t value) override {
        return Scalar(ListValue{.Kind = ListValue::Type::Whole, .Number = {false, value}});
    }
    bool number_float(number_float_t, const string_t&) override { return Scalar(ListValue{}); }
    // The text is the parser's own and is good for this event only.
    bool string(string_t& value) override { return Scalar(ListValue{.Kind = ListValue::Type::Text, .Text = &value}); }
    bool binary(binary_t&) override { return Scalar(ListValue{}); }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& key) override {
        // One key serves all depths: in an object each value directly follows its key, and the
        // frames of arrays never look at it.
        key_ = key;
        switch (frames_.back()) {
            case Frame::Top:
                // The servers kept from the earlier array leave `listed_` too, or the same servers
                // in the later array would be skipped as repeats. The counts start again with
                // them.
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
                ForgetServerField(server_, key_);
                break;
            case Frame::Player:
                ForgetPlayerField(player_, key_);
                break;
            case Frame::Team:
                ForgetTeamField(team_, key_);
                break;
            default:
                break;
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Frame { Top, Servers, Server, Players, Player, Teams, Team, Skipped };

    bool Open(bool object) {
        // Deeper than a page may nest: refused where it begins.
        if (frames_.size() >= MaxJsonDepth) return false;
        if (frames_.empty()) {
            topIsObject_ = object;
            frames_.push_back(object ? Frame::Top : Frame::Skipped);
            return true;
        }
        // Anything not recognised below stays Skipped, and so does all that opens inside it, so a
        // "servers" array deeper in an unknown field is not taken for the list. Skipped frames
        // still count towards the depth.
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
                    // A fresh draft for each object, so no field of the server before shows
                    // through where this one lacks it.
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
                    team_ = TeamDraft{};
                }
                break;
            default:
                break;
        }
        frames_.push_back(next);
        return true;
    }

    bool Close() {
        const Frame closed = frames_.back();
        frames_.pop_back();
        if (closed == Frame::Server) EndServer();
        if (closed == Frame::Player) EndPlayer();
        if (closed == Frame::Team) EndTeam();
        return true;
    }

    bool Scalar(const ListValue& value) {
        if (frames_.empty()) return true;  // a page that is one plain value: no list
        switch (frames_.back()) {
            case Frame::Top:
                if (key_ == "cursor") {
                    // A longer text leaves the cursor empty, as the key event has just cleared it.
                    // A whole number is kept as its decimal digits, so -5 gives "-5".
                    if (value.Kind == ListValue::Type::Text && value.Text->size() <= 1024) page_.Cursor = *value.Text;
                    if (value.Kind == ListValue::Type::Whole)
                        page_.Cursor = (value.Number.Negative ? "-" : "") + std::to_string(value.Number.Magnitude);
                } else if (key_ == "hasMore") {
                    hasMore_ = value.Kind == ListValue::Type::Bool && value.Flag;
                }
                break;
            case Frame::Server:
                TakeServerField(server_, key_, value);
                break;
            case Frame::Player:
                TakePlayerField(player_, key_, value);
                break;
            case Frame::Team:
                TakeTeamField(team_, key_, value);
                break;
            default:
                break;
        }
        return true;
    }

    // Runs when the server's object closes, since "ip", "port", "players" and "teams" may come in
    // any order.
    void EndServer() {
        if (!server_.IpValid || !server_.Port || !CanBeGameServer(server_.Server.Ip)) return;
        ListedServer& s = server_.Server;
        s.Port = static_cast<unsigned short>(*server_.Port);
        // Set before the checks for repeats and room, so a page made up of repeats still says
        // where the next one goes on.
        page_.LastServer.emplace(s.Ip, s.Port);
        // Looked up before the bound, so a repeat on a full page does not mark it as cut.
        if (listed_.contains({s.Ip, s.Port})) return;
        if (page_.Servers.size() >= bounds_.Servers) {
            page_.Cut = true;
            return;
        }
        listed_.emplace(s.Ip, s.Port);
        // Merged only now because "teams" may follow "players". A label from a player fills a team
        // that has none, or adds the team while there is room; a label given by "teams" stays.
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
        // Counted before the move below empties the roster.
        page_.PlayersKept += s.Roster.Players.size();
        page_.Servers.push_back(std::move(s));
    }

    void EndPlayer() {
        std::vector<Player>& players = server_.Server.Roster.Players;
        // `PlayersKept` covers finished servers only, so this server's players are added to it.
        // With a bound of 100 and 90 kept, its first 10 players go in and the 11th is dropped,
        // along with its team label.
        if (players.size() >= MaxPlayersPerServer || page_.PlayersKept + players.size() >= bounds_.Players) return;
        if (player_.Player.Team && !player_.TeamLabel.empty()) {
            const int team = *player_.Player.Team;
            if (std::none_of(server_.TeamLabels.begin(), server_.TeamLabels.end(),
                             [&](const auto& known) { return known.first == team; }))
                server_.TeamLabels.emplace_back(team, std::move(player_.TeamLabel));
        }
        players.push_back(std::move(player_.Player));
    }

    void EndTeam() {
        std::vector<Team>& teams = server_.Server.Roster.Teams;
        if (!team_.Index || teams.size() >= MaxTeamsPerServer) return;
        // The first team with an index wins. This waits for the object's end because "index" may
        // come after the other fields.
        if (std::any_of(teams.begin(), teams.end(), [&](const Team& t) { return t.Index == *team_.Index; })) return;
        team_.Team.Index = *team_.Index;
        teams.push_back(std::move(team_.Team));
    }

    PageBounds bounds_;
    ServerAddresses ownListed_;
    // Refers either to the caller's set or to `ownListed_`.
    ServerAddresses& listed_;
    ListPage page_;
    std::vector<Frame> frames_;
    std::string key_;
    bool topIsObject_ = false;
    bool sawServers_ = false;
    bool hasMore_ = false;
    // The drafts are reused: Open resets each one, and the End methods may move out of it.
    ServerDraft server_;
    PlayerDraft player_;
    TeamDraft team_;
};

}  // namespace

ListPage ParseListPage(const std::string& body, const PageBounds& bounds) {
    const gw::Error notAList("the answer is not a server list");
    PageReader reader(bounds);
    // False comes from malformed text, which includes anything left after the JSON value, and from
    // Open refusing the depth; both give the same error.
    if (!Json::sax_parse(body, &reader)) throw notAList;
    return reader.Finish();
}

}  // namespace gw::servers
