/*
 * Checks how ParseListPage turns the JSON text of a list page into servers, rosters and paging
 * data, and how JsonNestingDepth measures the brackets of a text. The tests write JSON as raw
 * strings, parse it and largely compare whole structs, so a field filled by mistake fails as
 * surely as one left out. Three outcomes are kept apart: a bad field is left empty, a server
 * without a usable address or port is dropped while its neighbours stay, and a text that is no
 * list page throws gw::Error. Further tests try the bounds on servers, players and nesting at
 * their edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "servers/list/ListJsonFields.h"
#include "servers/list/ListPage.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using servers::ListedServer;
using servers::ParseListPage;

// A page of one server with the given fields (JSON text after the ip and port).
std::string OneServer(const std::string& fields, const std::string& ipAndPort = R"("ip":"1.2.3.4","port":16567)") {
    // The comma goes in with nonempty fields alone, since a comma before the closing brace would
    // be no JSON and the page would throw. Passing `ipAndPort` replaces both default fields, which
    // is how a server without a port or with a doubled one is made.
    return R"({"servers":[{)" + ipAndPort + (fields.empty() ? "" : ",") + fields + R"(}],"hasMore":false})";
}

TEST(ParseListPage, ReadsAFullServer) {
    ListedServer full = ParseListPage(R"({"servers":[{"ip":"81.2.3.4","port":16567,"queryPort":29900,
        "name":"Fair Play | Karkand 24/7","numPlayers":12,"maxPlayers":64,"mapName":"Strike at Karkand","mapSize":64,
        "password":false,"gameType":"gpm_cq","gameVersion":"1.5.3153-802.0","gameVariant":"bf2","ranked":true,
        "anticheat":true,"joinLink":"bf2://81.2.3.4:16567","players":[{"name":"x","score":3}],"future":{"a":[1]}}],
        "cursor":"abc","hasMore":true})")
                            .Servers.at(0);
    // Designated initializers follow the order in which ListedServer declares its members, not
    // that of the JSON. Members not named here keep their defaults, so the comparison also proves
    // that unknown keys such as "future" filled nothing.
    ListedServer expected{.Ip = "81.2.3.4",
                          .Port = 16567,
                          .QueryPort = 29900,
                          .Name = "Fair Play | Karkand 24/7",
                          .Players = 12,
                          .MaxPlayers = 64,
                          .MapName = "Strike at Karkand",
                          .GameType = "gpm_cq",
                          .GameVariant = "bf2",
                          .Password = false,
                          .Roster = {.Players = {{.Name = "x", .Score = 3}}},
                          .MapSize = 64,
                          .Rules = {.Ranked = true, .AntiCheat = true},
                          .GameVersion = "1.5.3153-802.0"};
    EXPECT_EQ(full, expected);
}

TEST(ParseListPage, ShowsAFieldEmptyWhenItIsMissingNullOfAnotherTypeOrAbsurd) {
    struct Case {
        std::string fields;
        ListedServer expected;
    };
    const ListedServer base{.Ip = "1.2.3.4", .Port = 16567};
    // Changes a copy of `base`, so a row names just the fields that should differ and the others
    // are still compared. The parameter is generic because the lambdas in the table have different
    // types.
    auto with = [&](auto change) {
        ListedServer s = base;
        change(s);
        return s;
    };
    const std::string megabyte(1 << 20, 'n');
    // Numbers count when written as integers within their range: 999 players are kept, while 12.5
    // and even 64.0 are not, nor is 2^64 - 1, which a signed 64-bit value can't hold. A text over
    // its bound is emptied, not cut: a name of 256 letters stays and one of 257 gives none, with
    // the map's name beside it untouched.
    const Case cases[] = {
        {"", base},
        {R"("name":null,"numPlayers":null,"maxPlayers":null,"mapName":null,"gameVariant":null,"password":null,"queryPort":null)",
         base},
        {R"("name":12,"numPlayers":"12","maxPlayers":true,"mapName":[],"gameVariant":{},"password":"true")", base},
        {R"("numPlayers":-1,"maxPlayers":1000000000000)", base},
        {R"("numPlayers":12.5,"maxPlayers":64.0)", base},
        {R"("numPlayers":18446744073709551615,"maxPlayers":-9223372036854775808)", base},
        {R"("numPlayers":0,"maxPlayers":999)", with([](ListedServer& s) { s.Players = 0, s.MaxPlayers = 999; })},
        {R"("mapSize":16)", with([](ListedServer& s) { s.MapSize = 16; })},
        {R"("mapSize":1000)", base},
        {R"("mapSize":-1)", base},
        {R"("mapSize":"64")", base},
        {R"("mapSize":null)", base},
        {R"("gameVersion":"1.41")", with([](ListedServer& s) { s.GameVersion = "1.41"; })},
        {R"("gameVersion":1.5)", base},
        {R"("gameVersion":null)", base},
        {R"("queryPort":0)", base},
        {R"("queryPort":-29900)", base},
        {R"("queryPort":65536)", base},
        {R"("queryPort":"29900")", base},
        {R"("queryPort":65535)", with([](ListedServer& s) { s.QueryPort = 65535; })},
        {R"("password":true)", with([](ListedServer& s) { s.Password = true; })},
        // The rules: a switch is true or false, or 1 and 0; anything else leaves it unknown.
        {R"("ranked":true,"anticheat":false,"friendlyfire":1,"autobalance":0,"voip":true,"battlerecorder":false,)"
         R"("tkmode":"Punish","sponsorText":"Hosted by\tus","demoIndex":"http://demos.example/")",
         with([](ListedServer& s) {
             // friendlyfire 1 reads as true and autobalance 0 as false, whereas 2, -1 and 1.0 in
             // the next row leave their switches unknown. The tab in the sponsor's text becomes a
             // blank. In the row of doubled fields, a later null or number wipes the good value
             // before it.
             s.Rules = {.Ranked = true,
                        .AntiCheat = false,
                        .FriendlyFire = true,
                        .TeamKillMode = "Punish",
                        .Autobalance = false,
                        .Voip = true,
                        .BattleRecorder = false,
                        .SponsorText = "Hosted by us",
                        .DemoIndex = "http://demos.example/"};
         })},
        {R"("ranked":2,"anticheat":-1,"friendlyfire":"true","autobalance":null,"voip":[true],"battlerecorder":1.0,)"
         R"("tkmode":1,"sponsorText":{},"demoIndex":null)",
         base},
        {R"("ranked":true,"ranked":null,"sponsorText":"a","sponsorText":7)", base},
        {R"("name":"tab\t\u0001and\nline")", with([](ListedServer& s) { s.Name = "tab  and line"; })},
        // Text comes as UTF-8 and is shown in the code page (1252 in the tests).
        {R"("name":"K\u00e4rkand \u00fcber","mapName":"\u0416")", with([](ListedServer& s) {
             // The literal is split before "ber" because b and e are hex digits and would be taken
             // into the \xFC escape. U+00E4 and U+00FC have one byte each in code page 1252;
             // U+0416 has none there and turns into a question mark.
             s.Name =
                 "K\xE4rkand \xFC"
                 "ber",
             s.MapName = "?";
         })},
        {R"("mapName":"ok","name":")" + std::string(257, 'x') + "\"", with([](ListedServer& s) { s.MapName = "ok"; })},
        {R"("name":")" + std::string(256, 'x') + "\"", with([](ListedServer& s) { s.Name = std::string(256, 'x'); })},
    };
    for (const Case& c : cases) {
        std::vector<ListedServer> servers = ParseListPage(OneServer(c.fields)).Servers;
        ASSERT_EQ(servers.size(), 1u) << c.fields;
        EXPECT_EQ(servers[0], c.expected) << c.fields;
    }
    std::vector<ListedServer> huge = ParseListPage(OneServer("\"name\":\"" + megabyte + "\"")).Servers;
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].Name, "");
}

// Address and port are the two fields a server can't do without, so here a bad value costs the
// whole entry, unlike a bad name or count. Host names are refused too, and so is an address with
// text after it.
TEST(ParseListPage, DropsAServerWithoutAValidAddressOrGamePort) {
    const char* dropped[] = {
        R"("port":16567)",
        R"("ip":"1.2.3.4")",
        R"("ip":null,"port":16567)",
        R"("ip":16909060,"port":16567)",
        R"("ip":"bf2.example.org","port":16567)",
        R"("ip":"1.2.3.4 +password x","port":16567)",
        R"("ip":"1.2.3.256","port":16567)",
        R"("ip":"1.2.3.4","port":0)",
        R"("ip":"1.2.3.4","port":-16567)",
        R"("ip":"1.2.3.4","port":65536)",
        R"("ip":"1.2.3.4","port":"16567")",
        R"("ip":"1.2.3.4","port":16567.5)",
        R"("ip":"1.2.3.4","port":null)",
        // Addresses that no game server has.
        R"("ip":"0.0.0.0","port":16567)",
        R"("ip":"0.255.255.255","port":16567)",
        R"("ip":"224.0.0.1","port":16567)",
        R"("ip":"239.255.255.255","port":16567)",
        R"("ip":"240.0.0.1","port":16567)",
        R"("ip":"255.255.255.255","port":16567)",
        // Of a field given twice the last counts.
        R"("ip":"1.2.3.4","port":16567,"ip":7)",
        R"("ip":"1.2.3.4","port":16567,"port":{"a":1})",
    };
    for (const char* fields : dropped) EXPECT_TRUE(ParseListPage(OneServer("", fields)).Servers.empty()) << fields;
    // The others on the page stay.
    servers::ListPage page = ParseListPage(
        R"({"servers":[{"ip":"1.1.1.1","port":1},"text",null,7,[],{"ip":"x","port":2},{"ip":"2.2.2.2","port":65535},)"
        R"({"ip":"223.255.255.255","port":2},{"ip":"1.0.0.0","port":3},{"ip":"9.9.9.9","ip":"3.3.3.3","port":4}]})");
    ASSERT_EQ(page.Servers.size(), 5u);
    EXPECT_EQ(page.Servers[0].Ip, "1.1.1.1");
    EXPECT_EQ(page.Servers[1].Port, 65535);
    EXPECT_EQ(page.Servers[2].Ip, "223.255.255.255");
    EXPECT_EQ(page.Servers[3].Ip, "1.0.0.0");
    EXPECT_EQ(page.Servers[4].Ip, "3.3.3.3");
}

TEST(ParseListPage, KeepsNoMoreServersThanItsBoundAndSaysItCut) {
    // Three usable servers, with one of no use between them.
    const std::string body =
        R"({"servers":[{"ip":"1.1.1.1","port":1},{"ip":"1.1.1.2","port":2},{"ip":"224.1.1.1","port":3},)"
        R"({"ip":"1.1.1.3","port":4}],"cursor":"c","hasMore":true})";
    struct Case {
        std::size_t bound;
        std::size_t kept;
        bool cut;
    };
    const Case cases[] = {{100, 3, false}, {3, 3, false}, {2, 2, true}, {1, 1, true}, {0, 0, true}};
    for (const Case& c : cases) {
        servers::ListPage page = ParseListPage(body, {.Servers = c.bound});
        ASSERT_EQ(page.Servers.size(), c.kept) << c.bound;
        EXPECT_EQ(page.Cut, c.cut) << c.bound;
        if (c.kept > 0) {
            EXPECT_EQ(page.Servers[0].Ip, "1.1.1.1") << "the first ones are kept";
        }
        // The cursor stands after the servers in the text, so reaching the bound must not end the
        // reading, or the way to the next page would be lost.
        EXPECT_EQ(page.Cursor, "c");
    }
    // A page given "servers" twice is the last one's, as a parsed tree reads it.
    servers::ListPage twice = ParseListPage(R"({"servers":[{"ip":"1.1.1.1","port":1},{"ip":"1.1.1.2","port":2}],)"
                                            R"("servers":[{"ip":"2.2.2.2","port":1}]})",
                                            {.Servers = 1});
    ASSERT_EQ(twice.Servers.size(), 1u);
    EXPECT_EQ(twice.Servers[0].Ip, "2.2.2.2");
    EXPECT_FALSE(twice.Cut);
    EXPECT_THROW(ParseListPage(R"({"servers":[],"servers":{}})"), gw::Error);
}

TEST(ParseListPage, ReadsWhoIsOnAServer) {
    using servers::Player;
    using servers::Roster;
    using servers::Team;
    struct Case {
        std::string fields;
        Roster expected;
    };
    const std::string longName(100, 'n');
    // 40 letters of two bytes after one of one: the bound falls inside a letter.
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\\u00e4";
    // An empty object still counts as a player, while entries that are no objects are skipped.
    // Teams come from "teams" first and are then filled up from the players' labels: 2 keeps
    // "Commonwealth" over "Allies", and 1 is appended as "Axis", the first label given for it. A
    // team index listed twice keeps its first entry, but a field given twice within one object
    // keeps its last value.
    const Case cases[] = {
        {"", {}},
        {R"("players":null,"teams":"two")", {}},
        {R"("players":[1,"x",null,[],{}])", {.Players = {Player{}}}},
        {R"("players":[{"name":"=ABC= Nick","score":-12,"kills":3,"deaths":0,"ping":45,"team":2,"aiBot":true}])",
         {.Players =
              {{.Name = "=ABC= Nick", .Score = -12, .Kills = 3, .Deaths = 0, .Ping = 45, .Team = 2, .Bot = true}}}},
        // Each field missing, null, of another type or absurd stays empty.
        {R"("players":[{"name":7,"score":"3","kills":-1,"deaths":1.5,"ping":null,"team":"2","aiBot":1}])",
         {.Players = {Player{}}}},
        {R"("players":[{"score":1000001,"kills":100001,"deaths":18446744073709551615,"ping":10000,"team":256}])",
         {.Players = {Player{}}}},
        {R"("players":[{"score":-1000000,"kills":100000,"deaths":100000,"ping":9999,"team":0}])",
         {.Players = {{.Score = -1000000, .Kills = 100000, .Deaths = 100000, .Ping = 9999, .Team = 0}}}},
        {R"("players":[{"score":-1000001,"team":-1}])", {.Players = {Player{}}}},
        // Names: control characters as blanks, UTF-8 kept, cut at a character's boundary.
        {R"("players":[{"name":"a\tb\u0001c\u007fd\u0085e"}])", {.Players = {{.Name = "a b c d e"}}}},
        {R"("players":[{"name":"K\u00e4rl \u0416"}])", {.Players = {{.Name = "K\xC3\xA4rl \xD0\x96"}}}},
        {R"("players":[{"name":" hekutooo"},{"name":" =ABC= Nick"}])",
         {.Players = {{.Name = "hekutooo"}, {.Name = "=ABC= Nick"}}}},
        {R"("players":[{"name":")" + longName + R"("}])",
         {.Players = {{.Name = std::string(servers::MaxPlayerName, 'n')}}}},
        // Teams: from "teams", else from a player's "teamLabel"; a team without an index is none.
        {R"("teams":[{"index":1,"label":"MEC","tickets":180},{"index":2,"label":"USMC","tickets":-5},)"
         R"({"label":"no index"},{"index":1,"label":"again"},{"index":"3"}])",
         {.Teams = {{.Index = 1, .Label = "MEC", .Tickets = 180}, {.Index = 2, .Label = "USMC"}}}},
        {R"("players":[{"name":"a","team":1,"teamLabel":"Axis"},{"name":"b","team":2,"teamLabel":"Allies"},)"
         R"({"name":"c","team":1,"teamLabel":"Other"},{"name":"d","teamLabel":"No team"}],)"
         R"("teams":[{"index":2,"label":"Commonwealth"},{"index":3}])",
         {.Players = {{.Name = "a", .Team = 1}, {.Name = "b", .Team = 2}, {.Name = "c", .Team = 1}, {.Name = "d"}},
          .Teams = {{.Index = 2, .Label = "Commonwealth"}, {.Index = 3}, {.Index = 1, .Label = "Axis"}}}},
        // Of a field given twice the last counts.
        {R"("players":[{"name":"old","name":null}],"teams":[{"index":1,"index":2}])",
         {.Players = {Player{}}, .Teams = {{.Index = 2}}}},
        {R"("players":[{"name":"first"}],"players":[{"name":"second"}])", {.Players = {{.Name = "second"}}}},
    };
    for (const Case& c : cases) {
        std::vector<ListedServer> servers = ParseListPage(OneServer(c.fields)).Servers;
        ASSERT_EQ(servers.size(), 1u) << c.fields;
        EXPECT_EQ(servers[0].Roster, c.expected) << c.fields;
    }
    // A name cut within a letter of two bytes loses the whole letter.
    std::vector<ListedServer> cut = ParseListPage(OneServer(R"("players":[{"name":"x)" + umlauts + R"("}])")).Servers;
    ASSERT_EQ(cut.size(), 1u);
    const std::string& name = cut[0].Roster.Players.at(0).Name;
    // The leading x puts the two-byte letters at odd offsets, so a plain cut at the bound would
    // leave a lone C3 at the end. The letter goes whole, which makes the name one byte shorter
    // than the bound; its last byte, A4, is the second half of a complete letter.
    EXPECT_EQ(name.size(), servers::MaxPlayerName - 1);
    EXPECT_EQ(name.substr(0, 3), "x\xC3\xA4");
    EXPECT_EQ(name.back(), '\xA4');
}

// Two bounds act together, one per server and one for the page, which the servers use up in the
// order they are listed. Players beyond either are left out, but their server stays.
TEST(ParseListPage, KeepsTheFirstPlayersOfAServerAndNoMoreThanThePagesBound) {
    auto players = [](int count) {
        std::string text = R"("players":[)";
        for (int i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(R"({"name":"p)") + std::to_string(i) + "\"}";
        return text + "]";
    };
    auto server = [&](int n, int count) {
        return R"({"ip":"1.1.1.)" + std::to_string(n) + R"(","port":1,)" + players(count) + "}";
    };
    struct Case {
        std::vector<int> counts;  // players listed by each server
        std::size_t bound;        // players the page may keep
        std::vector<std::size_t> kept;
    };
    const std::size_t most = servers::MaxPlayersPerServer;
    // {3, 3, 3} with a bound of 7 spends six places on two servers and leaves one for the third;
    // with 6 the third is listed with an empty roster. In the row with `most` + 10 players the
    // page has room left, so the bound per server does the cutting.
    const Case cases[] = {
        {{3, 2}, 100, {3, 2}},     {{static_cast<int>(most) + 10, 1}, 100000, {most, 1}},
        {{3, 3, 3}, 7, {3, 3, 1}}, {{3, 3, 3}, 6, {3, 3, 0}},
        {{3, 3}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        std::string body = R"({"servers":[)";
        for (std::size_t i = 0; i < c.counts.size(); ++i)
            body += (i ? "," : "") + server(static_cast<int>(i) + 1, c.counts[i]);
        body += "]}";
        servers::ListPage page = ParseListPage(body, {.Players = c.bound});
        ASSERT_EQ(page.Servers.size(), c.kept.size());
        std::size_t inAll = 0;
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            const std::vector<servers::Player>& kept = page.Servers[i].Roster.Players;
            EXPECT_EQ(kept.size(), c.kept[i]) << "server " << i << ", bound " << c.bound;
            if (!kept.empty()) {
                EXPECT_EQ(kept[0].Name, "p0") << "the first ones are kept";
            }
            inAll += kept.size();
        }
        EXPECT_EQ(page.PlayersKept, inAll);
    }
}

TEST(ParseListPage, ReadsTheCursorAndWhetherMoreFollow) {
    struct Case {
        const char* body;
        const char* cursor;
        bool hasMore;
    };
    // A cursor given as a number is taken as its text, 42 as "42", while null or an object gives
    // none and doesn't disturb hasMore beside it. hasMore needs a true: "yes" and 1 count as
    // false, although the rules' switches accept 1.
    static constexpr Case cases[] = {
        {R"({"servers":[],"cursor":"c1","hasMore":true})", "c1", true},
        {R"({"servers":[],"cursor":"c1","hasMore":false})", "c1", false},
        {R"({"servers":[]})", "", false},
        {R"({"servers":[],"cursor":null,"hasMore":"yes"})", "", false},
        {R"({"servers":[],"cursor":42,"hasMore":1})", "42", false},
        {R"({"servers":[],"cursor":{"a":1},"hasMore":true})", "", true},
    };
    for (const Case& c : cases) {
        servers::ListPage page = ParseListPage(c.body);
        EXPECT_EQ(page.Cursor, c.cursor) << c.body;
        EXPECT_EQ(page.HasMore, c.hasMore) << c.body;
    }
}

TEST(ParseListPage, RefusesAnAnswerThatIsNoList) {
    // With 100,000 brackets open at once, a reader that went one call deeper for each could run
    // out of stack; this body has to end in gw::Error like the short ones.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A page needs "servers" as an array and nothing after its closing brace. The byte FF is no
    // UTF-8 and spoils the page even under a key that isn't otherwise read.
    for (const std::string& body :
         {std::string(), std::string("<html>Bad gateway</html>"), std::string("[]"), std::string("null"),
          std::string("{}"), std::string(R"({"servers":{}})"), std::string(R"({"servers":null})"),
          std::string(R"({"servers":[)"), std::string(R"({"servers":[{"ip":"1.2.3.4","port":1}]} trailing)"),
          std::string("{\"servers\":[],\"x\":\"\xFF\"}"), R"({"servers":[],"x":)" + deep + "}"})
        EXPECT_THROW(ParseListPage(body), gw::Error) << body.substr(0, 60);
}

TEST(ParseListPage, TakesNestingUpToItsBoundAndNoDeeper) {
    // A value nested `depth` deep inside a list page (which is two levels deep itself).
    auto nested = [](std::size_t depth) {
        // `depth` counts the outer object, so 3 gives {"servers":[],"x":[[]]}. It has to be at
        // least 2, because with 1 no value would follow "x" and the text would be no JSON.
        return R"({"servers":[],"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    EXPECT_NO_THROW(ParseListPage(nested(servers::MaxJsonDepth)));
    EXPECT_THROW(ParseListPage(nested(servers::MaxJsonDepth + 1)), gw::Error);
}

TEST(JsonNestingDepth, CountsBracketsOutsideStringsAlone) {
    struct Case {
        const char* text;
        std::size_t depth;
    };
    // The result is the deepest level reached, not a count of brackets: in the fourth row {, [, {
    // and [ open one inside another and give 4, and the later array at level 2 doesn't change
    // that. A closing bracket at level 0 leaves the level there, so ]]]][[ gives 2.
    const Case cases[] = {
        {"", 0},
        {"12", 0},
        {"{}", 1},
        {R"({"a":[1,{"b":[]}],"c":[]})", 4},
        {R"(["[[[{{{"])", 1},     // brackets in a string
        {R"(["\"[[", "]"])", 1},  // an escaped quote does not end the string
        {R"(["\\", [[]]])", 3},   // an escaped backslash does
        {"]]]][[", 2},            // closing brackets without their opening ones count nothing
        {"[[[", 3},               // nor do missing closing ones
    };
    for (const Case& c : cases) EXPECT_EQ(servers::JsonNestingDepth(c.text), c.depth) << c.text;
}

}  // namespace

}  // namespace gw::servers
