/*
 * Checks the query for a game server's players from the request's bytes to the finished roster.
 * WriteReply turns the columns of a FullServer into numbered datagrams and notes where each value
 * went; the tests hand these to a SplitReplyReader in various orders and compare what Read gives
 * with FullServer's own record. Replies written by hand cover forms that WriteReply doesn't make.
 * AskServerForPlayers is tried over loopback against SplitServer, which answers from a thread of
 * its own and puts the id of the request into its datagrams. CleanPlayerName is tested alone for
 * where it cuts and what it strips.
 */
#include "servers/FakeServers.h"  // first: it sizes Winsock's select sets

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "servers/ServerText.h"
#include "servers/query/PlayersQuery.h"

namespace gw::servers {

namespace {

using namespace std::string_literals;

constexpr std::uint32_t kId = 0x12AB34CD;
// The bytes of kId with the highest first, as they stand in the request and in each reply's head;
// the two constants must change together.
const std::string kIdBytes = "\x12\xAB\x34\xCD"s;

// Adds the NUL as a character, so it counts in the string's length; a NUL inside a plain literal
// would end the text there instead.
std::string Z(const std::string& text) { return text + '\0'; }

// The head of datagram `number` of a reply to `idBytes`.
std::string Head(int number, bool last, const std::string& idBytes = kIdBytes) {
    // The head is 15 bytes long: a zero, four of the id, "splitnum" with its NUL, and the number.
    // The top bit of the number marks the last datagram, so 3 as the last one is written 0x83, and
    // numbers have to stay below 0x80.
    return '\0' + idBytes + Z("splitnum") + static_cast<char>(number | (last ? 0x80 : 0));
}

// A column of a players or teams section: its name, the index of its first value and
// the values.
struct Column {
    std::string Name;
    std::vector<std::string> Values;
};

// Where each value of a reply went: (section byte, column name, index) -> datagram.
using Placement = std::map<std::tuple<int, std::string, std::size_t>, std::size_t>;

// A split reply written as the game's servers write it: the server's keys, then the
// players' and teams' columns; a datagram that would grow past `bodySize` bytes ends
// inside its column, and the next one starts again with the section's byte, the
// column's name and the index its values go on from. `placement` tells where each
// value went. With `cutColumns`, a value that does not fit whole is written as far as
// it fits (ended by a NUL) and sent whole at the next datagram's start, and the teams
// open a datagram of their own, as after a players' section that ended exactly at a
// datagram's end; `cutColumns` gets the columns that had a value cut.
std::vector<std::string> WriteReply(const std::string& keys, const std::vector<Column>& players,
                                    const std::vector<Column>& teams, std::size_t bodySize, Placement* placement,
                                    std::set<std::string>* cutColumns = nullptr) {
    // The first body opens with section byte 0, the keys and the NUL that ends them. The keys are
    // not split, whatever `bodySize` says, so tests can rely on finding them in datagram 0.
    std::vector<std::string> bodies(1, "\0"s + keys + '\0');
    auto section = [&](int byte, const std::vector<Column>& columns) {
        bodies.back() += static_cast<char>(byte);
        for (const Column& column : columns) {
            // The second NUL is no terminator but the index byte: the column's values start at 0.
            bodies.back() += Z(column.Name) + '\0';
            for (std::size_t i = 0; i < column.Values.size(); ++i) {
                // The 1 is for the value's NUL. The head's 15 bytes are not counted in `bodySize`,
                // and column names and closing NULs are written without a check, so a body may end
                // slightly over it.
                if (bodies.back().size() + column.Values[i].size() + 1 > bodySize) {
                    // Leaves space for the NUL that ends the cut value; the min keeps the unsigned
                    // subtraction from wrapping when the body is already full. With a bodySize of
                    // 200 and 195 bytes written, "Player12" needs 9, so room is 200 - 196 = 4 and
                    // "Play" with its NUL fills the body exactly.
                    const std::size_t room = bodySize - std::min(bodySize, bodies.back().size() + 1);
                    if (cutColumns && room > 0) {
                        bodies.back() += Z(column.Values[i].substr(0, room));
                        cutColumns->insert(column.Name);
                    }
                    // The new body repeats the section byte and the column's name, then gives `i`
                    // as one byte, which limits a column to 256 values. The value that didn't fit
                    // follows whole, under the same index as its cut piece.
                    bodies.push_back(std::string(1, static_cast<char>(byte)) + Z(column.Name) + static_cast<char>(i));
                }
                bodies.back() += Z(column.Values[i]);
                // Recorded after a possible change of datagram, so it points to the one with the
                // whole value, not to the one with a cut piece.
                if (placement) (*placement)[{byte, column.Name, i}] = bodies.size() - 1;
            }
            bodies.back() += '\0';
        }
        bodies.back() += '\0';
    };
    section(1, players);
    if (cutColumns) bodies.emplace_back();
    section(2, teams);
    std::vector<std::string> datagrams;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        datagrams.push_back(Head(static_cast<int>(i), i + 1 == bodies.size()) + bodies[i]);
    return datagrams;
}

// A full server: 40 players (the last four bots) on two teams.
struct FullServer {
    std::string Keys = Z("hostname") + Z("=ABC= Karkand 24/7") + Z("gamevariant") + Z("bf2") + Z("mapname") +
                       Z("Strike at Karkand") + Z("gametype") + Z("gpm_cq") + Z("numplayers") + Z("40") +
                       Z("maxplayers") + Z("64") + Z("hostport") + Z("16567") + Z("bf2_mapsize") + Z("64");
    std::vector<Player> People;
    std::vector<Column> Players;
    std::vector<Column> Teams = {{"team_t", {"MEC", "USMC"}}, {"score_t", {"12", "30"}}};

    FullServer() {
        for (int i = 0; i < 40; ++i) {
            Player p;
            p.Name = (i % 3 == 0 ? "=ABC= " : "") + "Player"s + std::to_string(i);
            p.Score = i * 7 - 20;
            p.Kills = i;
            p.Deaths = 40 - i;
            p.Ping = 30 + i;
            p.Team = 1 + i % 2;
            p.Bot = i >= 36;
            People.push_back(p);
        }
        // Turns one member of People into a column. The order of these calls is the order of the
        // columns in the reply, and with it decides which of them run over a datagram's end.
        auto column = [&](const char* name, auto value) {
            Column c{name, {}};
            for (const Player& p : People) c.Values.push_back(value(p));
            Players.push_back(c);
        };
        // A name without a clan tag comes with a blank before it.
        column("player_", [](const Player& p) { return (p.Name[0] == '=' ? "" : " ") + p.Name; });
        column("score_", [](const Player& p) { return std::to_string(*p.Score); });
        column("ping_", [](const Player& p) { return std::to_string(*p.Ping); });
        column("team_", [](const Player& p) { return std::to_string(*p.Team); });
        column("deaths_", [](const Player& p) { return std::to_string(*p.Deaths); });
        // No member of Player holds this value. Its presence still matters: it is enough to make a
        // player appear in the roster.
        column("pid_", [](const Player&) { return "123456"s; });
        column("skill_", [](const Player& p) { return std::to_string(*p.Kills); });
        column("AIBot_", [](const Player& p) { return p.Bot ? "1"s : "0"s; });
    }

    // The roster as it reads from the datagrams in `received`: each player's values
    // that came in them, and no player of whom nothing came.
    Roster Expected(const Placement& placement, const std::set<std::size_t>& received) const {
        // A value counts as come when the datagram that WriteReply noted for it is among those
        // received; this holds for replies written without cut values.
        auto came = [&](int section, const char* column, std::size_t i) {
            auto at = placement.find({section, column, i});
            return at != placement.end() && received.count(at->second) > 0;
        };
        Roster roster;
        for (std::size_t i = 0; i < People.size(); ++i) {
            Player p;
            bool any = false;
            auto take = [&](const char* column, auto member) {
                if (came(1, column, i)) {
                    p.*member = People[i].*member;
                    any = true;
                }
            };
            take("player_", &Player::Name);
            take("score_", &Player::Score);
            take("skill_", &Player::Kills);
            take("deaths_", &Player::Deaths);
            take("ping_", &Player::Ping);
            take("team_", &Player::Team);
            take("AIBot_", &Player::Bot);
            // A player of whom just the pid_ value came is listed with empty fields. One of whom
            // nothing came is left out, and those after him move up, so positions in the roster
            // are not the indexes of the reply.
            any = any || came(1, "pid_", i);
            if (any) roster.Players.push_back(p);
        }
        for (std::size_t i = 0; i < 2; ++i)
            if (came(2, "team_t", i)) roster.Teams.push_back({static_cast<int>(i) + 1, i == 0 ? "MEC" : "USMC"});
        return roster;
    }
};

TEST(PlayersQueryPacket, AsksForKeysPlayersAndTeamsInTheSplitForm) {
    // 3 + 4 + 4 = 11 bytes with the id at offset 3, the form that SplitServer::Serve expects. The
    // s suffix is needed to keep the zero byte in the first literal.
    EXPECT_EQ(PlayersQueryPacket(kId), "\xFE\xFD\x00"s + kIdBytes + "\xFF\xFF\xFF\x01"s);
}

TEST(SplitReplyReader, AssemblesTheDatagramsInAnyOrderRepeatedOrMissing) {
    FullServer server;
    Placement placement;
    const std::vector<std::string> datagrams = WriteReply(server.Keys, server.Players, server.Teams, 300, &placement);
    // The orders below name datagrams 0, 1, 2 and `last` by number, so with fewer datagrams some
    // would coincide or leave out the wrong one.
    ASSERT_GE(datagrams.size(), 5u) << "the fixture must spread the columns over several datagrams";
    const std::size_t last = datagrams.size() - 1;
    std::vector<std::size_t> all(datagrams.size()), reversed;
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    reversed.assign(all.rbegin(), all.rend());
    std::vector<std::size_t> shuffled = {2, 0, last, 1};
    for (std::size_t i = 3; i < last; ++i) shuffled.push_back(i);
    std::vector<std::size_t> repeated = {1, 1, 0, 1, last, 0};
    // Inserting at position 3 puts the rest in falling order between the repeats. With seven
    // datagrams the order becomes 1, 1, 0, 5, 4, 3, 2, 1, 6, 0, so 1 and 0 come again both right
    // away and late.
    for (std::size_t i = 2; i < last; ++i) repeated.insert(repeated.begin() + 3, i);
    std::vector<std::size_t> withoutLast(all.begin(), all.end() - 1);
    std::vector<std::size_t> withoutMiddle = all;
    withoutMiddle.erase(withoutMiddle.begin() + 2);
    std::vector<std::size_t> onlyLast = {last};

    struct Case {
        const char* name;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {"in order", all},
        {"reversed", reversed},
        {"shuffled", shuffled},
        {"with repeats", repeated},
        {"the last one missing", withoutLast},
        {"one in the middle missing", withoutMiddle},
        {"only the last one", onlyLast},
    };
    for (const Case& c : cases) {
        SplitReplyReader reader(kId);
        std::set<std::size_t> received;
        // insert gives true for a number's first arrival, and Add has to agree: a repeated
        // datagram is refused and changes nothing in the result.
        for (std::size_t i : c.order)
            EXPECT_EQ(reader.Add(datagrams[i]), received.insert(i).second) << c.name << ", datagram " << i;
        const bool whole = received.size() == datagrams.size();
        EXPECT_EQ(reader.Complete(), whole) << c.name;
        PlayersReply reply = reader.Read();
        Roster expected = server.Expected(placement, received);
        expected.Incomplete = !whole;
        EXPECT_EQ(reply.Players, expected) << c.name;
        // The server's keys stand in datagram 0 alone. Without it the status has to stay at its
        // defaults, even though players can still be read from the others.
        if (received.count(0)) {
            EXPECT_EQ(reply.Status.Name, "=ABC= Karkand 24/7") << c.name;
            EXPECT_EQ(reply.Status.Map, "Strike at Karkand") << c.name;
            EXPECT_EQ(reply.Status.Mod, "bf2") << c.name;
            EXPECT_EQ(reply.Status.GameType, "gpm_cq") << c.name;
            EXPECT_EQ(reply.Status.Players, 40) << c.name;
            EXPECT_EQ(reply.Status.MaxPlayers, 64) << c.name;
            EXPECT_EQ(reply.GamePort, 16567) << c.name;
            EXPECT_EQ(reply.MapSize, 64) << c.name;
        } else {
            EXPECT_EQ(reply.Status, ServerStatus{}) << c.name;
        }
    }
    // The whole reply is every player with every value.
    SplitReplyReader reader(kId);
    // Compared with People itself this time, so a mistake shared by WriteReply's placement and
    // Expected can't hide a missing value.
    for (const std::string& datagram : datagrams) reader.Add(datagram);
    EXPECT_EQ(reader.Read().Players.Players, server.People);
}

TEST(SplitReplyReader, TakesTheWholeValuesOfCutOnesInAnyOrderOfTheDatagrams) {
    // Values cut at each datagram's end and sent whole at the next one's start, in
    // whatever column the datagram filled; the teams in a datagram of their own.
    FullServer server;
    std::set<std::string> cut;
    const std::vector<std::string> datagrams = WriteReply(server.Keys, server.Players, server.Teams, 200, nullptr,
                                                          &cut);
    ASSERT_GE(cut.size(), 3u) << "the fixture must cut values in several columns";
    ASSERT_TRUE(cut.count("pid_") + cut.count("player_") > 0) << "the fixture must cut a name or an account's number";
    // Offset 15 is the first byte after the head, here the section byte 2 of the teams.
    ASSERT_EQ(datagrams.back()[15], '\x02') << "the fixture's last datagram must start with the teams";
    const std::size_t last = datagrams.size() - 1;
    std::vector<std::size_t> all(datagrams.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    std::vector<std::size_t> reversed(all.rbegin(), all.rend());
    std::vector<std::size_t> oddsFirst, repeated = {last, 1, 0, 1};
    for (std::size_t i = 1; i < all.size(); i += 2) oddsFirst.push_back(i);
    for (std::size_t i = 0; i < all.size(); i += 2) oddsFirst.push_back(i);
    for (std::size_t i = 2; i < last; ++i) repeated.push_back(i);
    repeated.push_back(last);
    struct Case {
        const char* name;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {"in order", all}, {"reversed", reversed}, {"odd ones first", oddsFirst}, {"with repeats", repeated}};
    for (const Case& c : cases) {
        SplitReplyReader reader(kId);
        for (std::size_t i : c.order) reader.Add(datagrams[i]);
        ASSERT_TRUE(reader.Complete()) << c.name;
        // Comparing with People shows that the whole value wins whether it came after its cut
        // piece or before it; in the reversed order the piece arrives later and must not overwrite
        // it.
        const Roster roster = reader.Read().Players;
        EXPECT_FALSE(roster.Incomplete) << c.name;
        EXPECT_EQ(roster.Players, server.People) << c.name;
        EXPECT_EQ(roster.Teams, (std::vector<Team>{{1, "MEC"}, {2, "USMC"}})) << c.name;
    }
}

TEST(SplitReplyReader, ReadsCutValuesAndTheTeamsAsRealServersSendThem) {
    // As captured from real servers: a name cut short, one cut to its first blank, a
    // score cut to its sign's first digit, each ended by a NUL and repeated whole at the
    // next datagram's start; names without a clan tag have a blank before them.
    const std::string keys = "\0"s + Z("numplayers") + Z("4") + Z("maxplayers") + Z("64") + '\0';
    // Datagram 0 ends with " hekut" at index 1, and datagram 1 goes on at index 1 with "
    // hekutooo". Its own last value is a lone blank at index 3, which datagram 2 repeats as "
    // Rifleman1". The scores do the same: "-1" at index 2 is a valid number by itself, and just
    // the "-17" in datagram 3 shows that it was cut.
    const std::vector<std::string> cutAndRepeated = {
        Head(0, false) + keys + "\x01"s + Z("player_") + '\0' + Z(" BlackBull33") + Z(" hekut"),
        Head(1, false) + "\x01"s + Z("player_") + "\x01"s + Z(" hekutooo") + Z(" [PR]EMC|gwaihir") + Z(" "),
        Head(2, false) + "\x01"s + Z("player_") + "\x03"s + Z(" Rifleman1") + '\0' + Z("score_") + '\0' + Z("12") +
            Z("-3") + Z("-1"),
        Head(3, true) + "\x01"s + Z("score_") + "\x02"s + Z("-17") + Z("0") + '\0' + '\0' + "\x02"s + Z("team_t") +
            '\0' + Z("MEC") + Z("USMC") + '\0' + '\0',
    };
    // An older form: the datagram ends inside the value, without its NUL.
    const std::vector<std::string> cutWithoutNul = {
        Head(0, false) + keys + "\x01"s + Z("player_") + '\0' + Z(" BlackBull33") + " hek",
        Head(1, true) + "\x01"s + Z("player_") + "\x01"s + Z(" hekutooo") + Z(" [PR]EMC|gwaihir") + Z(" Rifleman1") +
            '\0' + Z("score_") + '\0' + Z("12") + Z("-3") + Z("-17") + Z("0") + '\0' + '\0' + "\x02"s + Z("team_t") +
            '\0' + Z("MEC") + Z("USMC") + '\0' + '\0',
    };
    // The players' section ends exactly at the first datagram's end.
    const std::vector<std::string> teamsApart = {
        Head(0, false) + keys + "\x01"s + Z("player_") + '\0' + Z(" BlackBull33") + Z(" hekutooo") +
            Z(" [PR]EMC|gwaihir") + Z(" Rifleman1") + '\0' + Z("score_") + '\0' + Z("12") + Z("-3") + Z("-17") +
            Z("0") + '\0' + '\0',
        Head(1, true) + "\x02"s + Z("team_t") + '\0' + Z("MEC") + Z("USMC") + '\0' + '\0',
    };
    struct Case {
        const char* name;
        std::vector<std::string> datagrams;
    };
    const Case cases[] = {{"cut values ended by a NUL and repeated", cutAndRepeated},
                          {"a value cut without its NUL", cutWithoutNul},
                          {"a datagram that starts with the teams", teamsApart}};
    const std::vector<std::string> names = {"BlackBull33", "hekutooo", "[PR]EMC|gwaihir", "Rifleman1"};
    const std::vector<std::optional<int>> scores = {12, -3, -17, 0};
    for (const Case& c : cases) {
        std::vector<std::size_t> order(c.datagrams.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        // next_permutation goes through the orders that follow the current one, so `order` has to
        // start sorted. That gives 24 orders for the four datagrams of the first case and 2 for
        // each of the others.
        do {
            std::string orderText;
            for (std::size_t i : order) orderText += std::to_string(i);
            SplitReplyReader reader(kId);
            for (std::size_t i : order) EXPECT_TRUE(reader.Add(c.datagrams[i])) << c.name << ", order " << orderText;
            ASSERT_TRUE(reader.Complete()) << c.name << ", order " << orderText;
            const PlayersReply reply = reader.Read();
            std::vector<std::string> readNames;
            std::vector<std::optional<int>> readScores;
            for (const Player& player : reply.Players.Players) {
                readNames.push_back(player.Name);
                readScores.push_back(player.Score);
            }
            EXPECT_EQ(readNames, names) << c.name << ", order " << orderText;
            EXPECT_EQ(readScores, scores) << c.name << ", order " << orderText;
            EXPECT_EQ(reply.Players.Teams, (std::vector<Team>{{1, "MEC"}, {2, "USMC"}}))
                << c.name << ", order " << orderText;
            EXPECT_FALSE(reply.Players.Incomplete) << c.name << ", order " << orderText;
            EXPECT_EQ(reply.Status.Players, 4) << c.name << ", order " << orderText;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    // Without the datagram that repeats it, a cut value stays as it came, in an answer
    // that says it is not all.
    SplitReplyReader reader(kId);
    for (std::size_t i : {0, 2, 3}) reader.Add(cutAndRepeated[i]);
    const Roster roster = reader.Read().Players;
    EXPECT_TRUE(roster.Incomplete);
    // Four players although datagram 1, with the third one's name, is missing: his score of -17
    // came in datagram 3 and is enough to list him. The second keeps the cut name from datagram 0.
    ASSERT_EQ(roster.Players.size(), 4u);
    EXPECT_EQ(roster.Players[1].Name, "hekut");
    EXPECT_EQ(roster.Players[3].Name, "Rifleman1");
}

TEST(SplitReplyReader, TakesAColumnUpAgainWhereTheNextDatagramSaysItGoesOn) {
    // The names run from the first datagram into the second, which says they go on
    // at index 2; the scores are all in the second.
    const std::string first = Head(0, false) + "\0"s + Z("numplayers") + Z("3") + '\0' + "\x01"s + Z("player_") + '\0' +
                              Z("Alpha") + Z("Bravo");
    // The names go on at index 2, but the scores start at index 0: the index belongs to a column,
    // not to the datagram. Were it carried over, 10 would go to Charlie instead of Alpha.
    const std::string second = Head(1, true) + "\x01"s + Z("player_") + "\x02"s + Z("Charlie") + '\0' + Z("score_") +
                               '\0' + Z("10") + Z("-5") + Z("30") + '\0' + '\0';
    for (bool secondFirst : {false, true}) {
        SplitReplyReader reader(kId);
        EXPECT_TRUE(reader.Add(secondFirst ? second : first));
        // One datagram isn't enough in either order: the first is not marked as the last, and the
        // second is number 1, so number 0 must still come.
        EXPECT_FALSE(reader.Complete());
        EXPECT_TRUE(reader.Add(secondFirst ? first : second));
        EXPECT_TRUE(reader.Complete());
        Roster roster = reader.Read().Players;
        EXPECT_FALSE(roster.Incomplete);
        ASSERT_EQ(roster.Players.size(), 3u) << secondFirst;
        EXPECT_EQ(roster.Players[0].Name, "Alpha");
        EXPECT_EQ(roster.Players[1].Name, "Bravo");
        EXPECT_EQ(roster.Players[2].Name, "Charlie");
        EXPECT_EQ(roster.Players[1].Score, -5);
        EXPECT_EQ(roster.Players[2].Score, 30);
    }
}

TEST(SplitReplyReader, IgnoresWhatIsNoPartOfTheReply) {
    const std::string body = "\x01"s + Z("player_") + '\0' + Z("Alpha") + '\0' + '\0';
    struct Case {
        const char* name;
        std::string datagram;
    };
    // The foreign id differs in its last byte alone. Cutting the head to 14 bytes takes away just
    // the number, and since numbers start at 0, MaxReplyDatagrams is the first one out of range.
    const Case cases[] = {
        {"another id", Head(0, true, "\x12\xAB\x34\xCE"s) + body},
        {"no split head", '\0' + kIdBytes + Z("hostname") + Z("x") + '\0'},
        {"a head cut short", Head(0, true).substr(0, 14)},
        {"a number past the bound", Head(static_cast<int>(MaxReplyDatagrams), true) + body},
        {"longer than a datagram may be", Head(0, true) + body + std::string(MaxReplyDatagramSize, 'x')},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SplitReplyReader reader(kId);
        EXPECT_FALSE(reader.Add(c.datagram)) << c.name;
        EXPECT_FALSE(reader.Started()) << c.name;
        // A reader that accepted nothing can still be read: it gives no players and no teams, and
        // says that the roster is incomplete.
        EXPECT_EQ(reader.Read().Players, (Roster{{}, {}, true})) << c.name;
    }
    // What comes after the last datagram's number, or claims to be a second last, is
    // no part either.
    SplitReplyReader reader(kId);
    // This fixes the last number at 1, so number 2 lies past the end and a number 0 marked as last
    // contradicts it. The refused 0 must not take up its place, or the proper datagram 0 after it
    // would count as a repeat and the reply would stay unfinished.
    EXPECT_TRUE(reader.Add(Head(1, true) + body));
    EXPECT_FALSE(reader.Add(Head(2, false) + body));
    EXPECT_FALSE(reader.Add(Head(0, true) + body));
    EXPECT_TRUE(reader.Add(Head(0, false)));
    EXPECT_TRUE(reader.Complete());
    // A datagram of exactly the largest size still counts.
    std::string largest = Head(0, true) + body;
    largest += std::string(MaxReplyDatagramSize - largest.size(), 'x');
    EXPECT_TRUE(SplitReplyReader(kId).Add(largest));
}

TEST(SplitReplyReader, KeepsHostileValuesWithinTheirBounds) {
    std::string longName;
    while (longName.size() < MaxPlayerName - 1) longName += 'n';
    longName += "\xC3\xA9";  // é across the cut: it goes whole
    std::string names, scores;
    // 256 names, P250 to P505, for a column that starts at index 250 (0xFA). With a bound of 256
    // players the six up to index 255 are kept and the rest ignored.
    for (int i = 0; i < 256; ++i) names += Z("P" + std::to_string(i + 250));
    struct Case {
        const char* name;
        std::string body;
        std::size_t players;
        Player first;
    };
    // A number must be plain digits with an optional minus: "1e3" and " 4" are left empty, like
    // values out of range, and the player stays. A section byte that isn't known ends the reading,
    // since there is no telling where that section stops, so "ghost" is not found. "Bra" has no
    // NUL and makes no second player, unlike a cut value that has one.
    const Case cases[] = {
        {"a name over the bound, cut before a character",
         "\x01"s + Z("player_") + '\0' + Z(longName) + '\0' + '\0',
         1,
         {longName.substr(0, MaxPlayerName - 1)}},
        {"control characters",
         "\x01"s + Z("player_") + '\0' +
             Z("a\tb\x1B"
               "c\x7F") +
             '\0' + '\0',
         1,
         {"a b c "}},
        {"absurd numbers kept empty",
         "\x01"s + Z("player_") + '\0' + Z("x") + '\0' + Z("score_") + '\0' + Z("1000000") + '\0' + Z("ping_") + '\0' +
             Z("-3") + '\0' + Z("skill_") + '\0' + Z("1e3") + '\0' + Z("deaths_") + '\0' + Z(" 4") + '\0' + Z("team_") +
             '\0' + Z("256") + '\0' + Z("AIBot_") + '\0' + Z("yes") + '\0' + '\0',
         1,
         {"x"}},
        {"numbers at their bounds",
         "\x01"s + Z("player_") + '\0' + Z("x") + '\0' + Z("score_") + '\0' + Z("-99999") + '\0' + Z("ping_") + '\0' +
             Z("9999") + '\0' + Z("skill_") + '\0' + Z("99999") + '\0' + Z("deaths_") + '\0' + Z("0") + '\0' +
             Z("team_") + '\0' + Z("255") + '\0' + Z("AIBot_") + '\0' + Z("1") + '\0' + '\0',
         1,
         {"x", -99'999, 99'999, 0, 9'999, 255, true}},
        {"no more than 256 players, from index 250 on",
         "\x01"s + Z("player_") + "\xFA"s + names + '\0' + '\0',
         MaxPlayersPerServer - 250,
         {"P250"}},
        {"a section of no known kind ends the reading",
         "\x07"s + Z("x") + "\x01"s + Z("player_") + '\0' + Z("ghost") + '\0' + '\0',
         0,
         {}},
        {"a value cut off at the datagram's end", "\x01"s + Z("player_") + '\0' + Z("Alpha") + "Bra", 1, {"Alpha"}},
    };
    for (const Case& c : cases) {
        SplitReplyReader reader(kId);
        ASSERT_TRUE(reader.Add(Head(0, true) + c.body)) << c.name;
        Roster roster = reader.Read().Players;
        ASSERT_EQ(roster.Players.size(), c.players) << c.name;
        if (c.players > 0) {
            EXPECT_EQ(roster.Players.front(), c.first) << c.name;
        }
    }
    // The server's own texts and counts are read as the short reply's are.
    SplitReplyReader reader(kId);
    reader.Add(Head(0, true) + "\0"s + Z("hostname") + Z("a\nb") + Z("numplayers") + Z("1000") + Z("hostport") +
               Z("70000") + Z("bf2_mapsize") + Z("-16") + '\0');
    PlayersReply reply = reader.Read();
    EXPECT_EQ(reply.Status.Name, "a b");
    EXPECT_EQ(reply.Status.Players, std::nullopt);
    EXPECT_EQ(reply.GamePort, std::nullopt);
    EXPECT_EQ(reply.MapSize, std::nullopt);
}

TEST(CleanPlayerName, CutsOnlyWhereACharacterStarts) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string kept;
    };
    const std::string sixtyTwo(MaxPlayerName - 2, 'a');
    // The bound is in bytes. After MaxPlayerName - 2 letters there is room for two more: a
    // four-byte character goes whole, b with a two-byte character keeps just the b, and a two-byte
    // character fits exactly and drops the z after it. Leading blanks and controls go before the
    // counting, so they use up none of the bound.
    const Case cases[] = {
        {"short", "=ABC= Name", "=ABC= Name"},
        {"exactly the bound", sixtyTwo + "bc", sixtyTwo + "bc"},
        {"a two-byte character at the bound", sixtyTwo + "b\xC3\xA9", sixtyTwo + "b"},
        {"a four-byte character across the bound", sixtyTwo + "\xF0\x9F\x98\x80", sixtyTwo},
        {"a two-byte character ending at the bound", sixtyTwo + "\xC3\xA9z", sixtyTwo + "\xC3\xA9"},
        {"bytes that are no UTF-8 are kept", "\xFF\xFE", "\xFF\xFE"},
        {"the blank before a name without a clan tag goes", " hekutooo", "hekutooo"},
        {"so do control characters before it", "\t \x01Name", "Name"},
        {"and a C1 control", "\xC2\x85 Name", "Name"},
        {"a name of blanks is none", "   ", ""},
        {"the bound counts from the first character", "  " + sixtyTwo + "bc", sixtyTwo + "bc"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanPlayerName(c.bytes, MaxPlayerName), c.kept) << c.name;
}

// A game server's query port on 127.0.0.1 that answers the split request with the
// given datagrams (each "{id}" part of them replaced by the request's id) in the given
// order, and records the requests; one datagram may be sent from another port.
class SplitServer {
public:
    // With the default SIZE_MAX no datagram's index matches and everything comes from the port
    // that was asked. Both sockets are made before the thread starts, so Serve never meets an
    // unset one and Port is valid once the constructor is done.
    SplitServer(std::vector<std::string> datagrams, std::size_t fromOtherPort = SIZE_MAX)
        : datagrams_(std::move(datagrams)), fromOtherPort_(fromOtherPort) {
        socket_ = test::BoundLoopbackSocket(SOCK_DGRAM, port_);
        other_ = test::BoundLoopbackSocket(SOCK_DGRAM, otherPort_);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: Serve sees the flag after at most one tick of waiting or the answer it is
    // sending, and the sockets may be closed only when the thread no longer uses them.
    ~SplitServer() {
        stopping_ = true;
        thread_.join();
        closesocket(socket_);
        closesocket(other_);
    }
    [[nodiscard]] unsigned short Port() const { return port_; }
    [[nodiscard]] int Requests() const { return requests_; }

private:
    void Serve() {
        char buffer[64];
        while (!stopping_) {
            // select changes the set it is given, so the set is built anew in each round. The wait
            // of 5000 microseconds bounds how long `stopping_` can go unseen; on a timeout or an
            // error the loop just starts again.
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(socket_, &readable);
            timeval tick{0, 5000};
            if (select(0, &readable, nullptr, nullptr, &tick) <= 0) continue;
            sockaddr_in from{};
            int size = sizeof from;
            int got = recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got != 11) continue;
            // Counted before the first datagram goes out, so a test that has its reply also finds
            // the request in Requests.
            ++requests_;
            const std::string id(buffer + 3, 4);
            for (std::size_t i = 0; i < datagrams_.size(); ++i) {
                std::string bytes = datagrams_[i];
                for (std::size_t at; (at = bytes.find("{id}")) != std::string::npos;) bytes.replace(at, 4, id);
                sendto(i == fromOtherPort_ ? other_ : socket_, bytes.data(), static_cast<int>(bytes.size()), 0,
                       reinterpret_cast<const sockaddr*>(&from), sizeof from);
            }
        }
    }

    // Declared first and so destroyed last; the sockets are closed in the destructor's body, while
    // this member still exists.
    test::Winsock winsock_;
    std::vector<std::string> datagrams_;
    std::size_t fromOtherPort_;
    SOCKET socket_ = INVALID_SOCKET, other_ = INVALID_SOCKET;
    unsigned short port_ = 0, otherPort_ = 0;
    // The flag and the count are shared between the test's thread and Serve, hence atomic. The
    // other members are set before the thread starts and not changed until it has ended.
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

TEST(AskServerForPlayers, GivesWhatArrivedByTheOneDeadline) {
    FullServer server;
    std::vector<std::string> datagrams = WriteReply(server.Keys, server.Players, server.Teams, 1000, nullptr);
    ASSERT_GE(datagrams.size(), 2u);
    // The id stands at offsets 1 to 4, and the mark is four characters long as well, so the
    // datagram keeps its length and layout when Serve puts the real id in.
    for (std::string& datagram : datagrams) datagram.replace(1, 4, "{id}");
    std::vector<std::string> shuffled(datagrams.rbegin(), datagrams.rend());
    shuffled.push_back(datagrams[0]);
    std::vector<std::string> withoutLast(datagrams.begin(), datagrams.end() - 1);
    std::vector<std::string> wrongId = datagrams;
    for (std::string& datagram : wrongId) datagram.replace(1, 4, "XXXX");

    struct Case {
        const char* name;
        std::vector<std::string> sent;
        std::size_t fromOtherPort;
        bool answer, complete, waitsForTheDeadline;
    };
    // In the third case datagram 1 comes from a port that wasn't asked and must not count, so the
    // reply stays incomplete. Too little and nothing at all differ: the first gives what arrived,
    // the second gives no reply.
    const Case cases[] = {
        {"all, out of order and one twice", shuffled, SIZE_MAX, true, true, false},
        {"the last one missing", withoutLast, SIZE_MAX, true, false, true},
        {"one from another port", datagrams, 1, true, false, true},
        {"nothing", {}, SIZE_MAX, false, false, true},
        {"another id", wrongId, SIZE_MAX, false, false, true},
    };
    for (const Case& c : cases) {
        SplitServer fake(c.sent, c.fromOtherPort);
        auto start = std::chrono::steady_clock::now();
        std::optional<PlayersReply> reply = AskServerForPlayers({"127.0.0.1", fake.Port()});
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(fake.Requests(), 1) << c.name;
        ASSERT_EQ(reply.has_value(), c.answer) << c.name;
        // An incomplete reply can't be told from a slow one, so the call has to wait its full
        // time; the lower limit allows a little for the clock's grain. The 1200 ms for a whole
        // reply lie below that limit, so the two outcomes can't be confused.
        if (c.waitsForTheDeadline) {
            EXPECT_GE(ms, 1450) << c.name;
            EXPECT_LT(ms, 3000) << c.name;
        } else {
            EXPECT_LT(ms, 1200) << c.name << ": a whole reply is given as soon as it is in";
        }
        if (!reply) continue;
        EXPECT_EQ(reply->Players.Incomplete, !c.complete) << c.name;
        if (c.complete) {
            EXPECT_EQ(reply->Players.Players, server.People) << c.name;
        }
        EXPECT_EQ(reply->Status.Name, "=ABC= Karkand 24/7") << c.name;
        EXPECT_GE(reply->Status.PingMs, 0) << c.name;
        EXPECT_LT(reply->Status.PingMs, 1500) << c.name;
    }
}

TEST(AskServerForPlayers, StopsSoonAfterCancelAndAsksNoInvalidTarget) {
    // This server counts requests but has no datagrams to send, so without the cancel the first
    // call would last its full 5000 ms. Ending under 2000 ms shows that the flag, set after about
    // 100 ms, is looked at during the wait.
    SplitServer fake({});
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AskServerForPlayers({"127.0.0.1", fake.Port()}, 5000, &cancel), std::nullopt);
    // The thread writes to `cancel`, a local variable, so it has to end before the test does.
    canceller.join();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 2000);

    EXPECT_EQ(AskServerForPlayers({"localhost", fake.Port()}), std::nullopt);
    EXPECT_EQ(AskServerForPlayers({"127.0.0.1", 0}), std::nullopt);
    // Nor an address that no game server has ("this" network reaches the fake here).
    for (const char* ip : {"0.0.0.0", "224.0.0.1", "240.0.0.1", "255.255.255.255"})
        EXPECT_EQ(AskServerForPlayers({ip, fake.Port()}, 300), std::nullopt) << ip;
    // The one request is that of the cancelled call. It shows that the refused targets were turned
    // away before sending, and that a null result did not come from a server that merely kept
    // silent.
    EXPECT_EQ(fake.Requests(), 1);
}

}  // namespace

}  // namespace gw::servers
