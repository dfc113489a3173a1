/*
 * Checks how text from outside, namely list pages, list addresses and one setting, is turned into
 * values the program can use. A page passes through ParseListPage with three grades of strictness:
 * a bad field is emptied, a server without a usable address or game port is dropped, and a body
 * that is no list throws gw::Error. Further tests cover the bracket count behind the nesting
 * bound, the splitting of addresses, and the path that leads from one page to the next. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "servers/JsonFields.h"
#include "servers/ServerList.h"
#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/IniFile.h"

namespace gw::servers {

namespace {

using servers::ListedServer;
using servers::ParseListPage;

// A page of one server with the given fields (JSON text after the ip and port).
std::string OneServer(const std::string& fields, const std::string& ipAndPort = R"("ip":"1.2.3.4","port":16567)") {
    // The comma is added just when there are fields, since a trailing one would make the JSON
    // invalid. A test of the address itself passes empty fields and its own second argument, which
    // replaces both ip and port.
    return R"({"servers":[{)" + ipAndPort + (fields.empty() ? "" : ",") + fields + R"(}],"hasMore":false})";
}

TEST(ParseListPage, ReadsAFullServer) {
    // Keys without a counterpart in the expected value, such as "future" with its nested array,
    // must not disturb the parse. The at(0) throws if the server was dropped, so the test fails
    // instead of reading past the end.
    ListedServer full = ParseListPage(R"({"servers":[{"ip":"81.2.3.4","port":16567,"queryPort":29900,
        "name":"Fair Play | Karkand 24/7","numPlayers":12,"maxPlayers":64,"mapName":"Strike at Karkand","mapSize":64,
        "password":false,"gameType":"gpm_cq","gameVersion":"1.5.3153-802.0","gameVariant":"bf2","ranked":true,
        "anticheat":true,"joinLink":"bf2://81.2.3.4:16567","players":[{"name":"x","score":3}],"future":{"a":[1]}}],
        "cursor":"abc","hasMore":true})")
                            .Servers.at(0);
    ListedServer expected{.Ip = "81.2.3.4",
                          .Port = 16567,
                          .QueryPort = 29900,
                          .Name = "Fair Play | Karkand 24/7",
                          .Players = 12,
                          .MaxPlayers = 64,
                          .MapName = "Strike at Karkand",
                          .GameType = "gpm_cq",
                          .GameVariant = "bf2",
                          .Password = false};
    EXPECT_EQ(full, expected);
}

TEST(ParseListPage, ShowsAFieldEmptyWhenItIsMissingNullOfAnotherTypeOrAbsurd) {
    struct Case {
        std::string fields;
        ListedServer expected;
    };
    const ListedServer base{.Ip = "1.2.3.4", .Port = 16567};
    // Works on a copy of base, so each row states just what differs from a server with an address
    // and nothing else.
    auto with = [&](auto change) {
        ListedServer s = base;
        change(s);
        return s;
    };
    const std::string megabyte(1 << 20, 'n');
    // Numbers count only when written as JSON integers in range: 12.5 is refused, and so is 64.0.
    // The rows with 18446744073709551615 and -9223372036854775808 lie at the ends of the 64-bit
    // types, where a careless narrowing could yield a believable count. A player count of 0 is a
    // real value, but a query port of 0 is not. Texts may have 256 characters; one of 257 is
    // emptied, not shortened, and the fields beside it survive.
    const Case cases[] = {
        {"", base},
        {R"("name":null,"numPlayers":null,"maxPlayers":null,"mapName":null,"gameVariant":null,"password":null,"queryPort":null)",
         base},
        {R"("name":12,"numPlayers":"12","maxPlayers":true,"mapName":[],"gameVariant":{},"password":"true")", base},
        {R"("numPlayers":-1,"maxPlayers":1000000000000)", base},
        {R"("numPlayers":12.5,"maxPlayers":64.0)", base},
        {R"("numPlayers":18446744073709551615,"maxPlayers":-9223372036854775808)", base},
        {R"("numPlayers":0,"maxPlayers":999)", with([](ListedServer& s) { s.Players = 0, s.MaxPlayers = 999; })},
        {R"("queryPort":0)", base},
        {R"("queryPort":-29900)", base},
        {R"("queryPort":65536)", base},
        {R"("queryPort":"29900")", base},
        {R"("queryPort":65535)", with([](ListedServer& s) { s.QueryPort = 65535; })},
        {R"("password":true)", with([](ListedServer& s) { s.Password = true; })},
        {R"("name":"tab\t\u0001and\nline")", with([](ListedServer& s) { s.Name = "tab  and line"; })},
        // Text comes as UTF-8 and is shown in the code page (1252 in the tests).
        {R"("name":"K\u00e4rkand \u00fcber","mapName":"\u0416")", with([](ListedServer& s) {
             // The literal is split after \xFC because a hex escape takes every hex digit that
             // follows, and the b and e of "ber" would be read as part of it. The Cyrillic letter
             // of the map name has no place in code page 1252 and becomes a question mark.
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
        // ASSERT, not EXPECT: the next line indexes the vector, which would be undefined on an
        // empty one.
        ASSERT_EQ(servers.size(), 1u) << c.fields;
        EXPECT_EQ(servers[0], c.expected) << c.fields;
    }
    // A name of 1,048,576 characters meets the same rule as one of 257: the server stays and its
    // name is empty.
    std::vector<ListedServer> huge = ParseListPage(OneServer("\"name\":\"" + megabyte + "\"")).Servers;
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_EQ(huge[0].Name, "");
}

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
    };
    for (const char* fields : dropped) EXPECT_TRUE(ParseListPage(OneServer("", fields)).Servers.empty()) << fields;
    // The others on the page stay.
    servers::ListPage page = ParseListPage(
        R"({"servers":[{"ip":"1.1.1.1","port":1},"text",null,7,[],{"ip":"x","port":2},{"ip":"2.2.2.2","port":65535}]})");
    // Of seven entries two remain, in their order on the page. Entries that are not objects are
    // skipped without failing the page, and 65535 is the highest port that passes.
    ASSERT_EQ(page.Servers.size(), 2u);
    EXPECT_EQ(page.Servers[0].Ip, "1.1.1.1");
    EXPECT_EQ(page.Servers[1].Port, 65535);
}

TEST(ParseListPage, ReadsTheCursorAndWhetherMoreFollow) {
    struct Case {
        const char* body;
        const char* cursor;
        bool hasMore;
    };
    // Only the JSON value true means that more follow; "yes" and 1 do not. A numeric cursor is
    // taken as its text, 42 as "42", while an object gives an empty cursor and leaves the flag as
    // it was. The caller must therefore cope with more pages announced but no cursor to ask with.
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
    // Inside the body below this makes 100,001 levels, which must end in a gw::Error and not in an
    // exhausted stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Valid JSON is not enough: the root must be an object whose "servers" is an array. Text after
    // the closing brace and a byte that is not UTF-8 also refuse the whole body, even where the
    // servers before it could be read. The message prints 60 characters at most, as the deep body
    // has over 200,000.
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
        // The outer object is the first level and the brackets add depth - 1, so nested(3) gives
        // "x":[[]] inside the braces, three levels in all. The depth must be at least 2, or "x"
        // would have no value.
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
    // The result is the greatest depth reached, not the number of brackets: the fourth row opens
    // five but has at most four open at once. The text need not be valid JSON.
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

TEST(ParseListUrl, TakesHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        unsigned short port;
        const char* path;
    };
    // Without a port the scheme decides, 443 for https and 80 for http, and its letters may be
    // capitals. The path is never empty: a query right after the host gets a slash before it.
    static constexpr Case cases[] = {
        {"https://api.bflist.io/v2/bf2/servers", true, "api.bflist.io", 443, "/v2/bf2/servers"},
        {"http://127.0.0.1:8080/v2/bf2/servers", false, "127.0.0.1", 8080, "/v2/bf2/servers"},
        {"HTTP://list.example.org", false, "list.example.org", 80, "/"},
        {"https://list.example.org:8443?perPage=100", true, "list.example.org", 8443, "/?perPage=100"},
        {"http://h/a?b=c&d=e", false, "h", 80, "/a?b=c&d=e"},
    };
    for (const Case& c : cases) {
        servers::ListAddress address = servers::ParseListUrl(c.url);
        EXPECT_EQ(address.Secure, c.secure) << c.url;
        EXPECT_EQ(address.Server.Host, c.host) << c.url;
        EXPECT_EQ(address.Server.Port, c.port) << c.url;
        EXPECT_EQ(address.PathAndQuery, c.path) << c.url;
    }
    // The last rows are hosts such as 127.1 and 0x7f.1, which some resolvers read as short forms
    // of an IPv4 address. Four plain decimal parts pass, as the table above shows.
    for (const char* url : {"", "ftp://h/x", "file:///C:/list.json", "api.bflist.io/v2", "http://", "http:///x",
                            "http://h:0/", "http://h:65536/", "http://h:x/", "http://user@h/", "http://h/a b",
                            "http://h/a#frag", "https://h_x/", "http://[::1]/", "http://h/\x01", "http://0x7f.1/list",
                            "http://0x7f000001:8080/", "http://127.1/", "http://1host.2/"})
        EXPECT_THROW(servers::ParseListUrl(url), gw::Error) << url;
}

TEST(NextPagePath, AddsTheCursorAndTheLastServerWithTheRightSeparator) {
    // A path without a query gets a question mark before the cursor; the one below already has a
    // query and gets an ampersand.
    EXPECT_EQ(servers::NextPagePath("/v2/bf2/servers", "c1", "1.2.3.4", 16567),
              "/v2/bf2/servers?cursor=c1&after=1.2.3.4:16567");
    EXPECT_EQ(servers::NextPagePath("/v2/bf2/servers?perPage=100", "c1", "1.2.3.4", 16567),
              "/v2/bf2/servers?perPage=100&cursor=c1&after=1.2.3.4:16567");
    // Whatever the cursor holds cannot add parameters of its own.
    EXPECT_EQ(servers::NextPagePath("/s", "a b&c=d/e~_.-", "1.2.3.4", 1),
              "/s?cursor=a%20b%26c%3Dd%2Fe~_.-&after=1.2.3.4:1");
}

TEST(ReadListUrl, GivesTheSettingOrThePublicListAndWritesNothing) {
    gw::test::TestFolder folder;
    const std::string path = folder.Path() + "\\settings.ini";
    gw::IniFile ini(path);
    EXPECT_EQ(servers::ReadListUrl(ini), "https://api.bflist.io/v2/bf2/servers");
    // This has to come before the first WriteString, which creates the file.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "reading made the file";
    // A setting that is present but empty counts as not set, so the public list is used again.
    ini.WriteString("Servers", "ListUrl", "");
    EXPECT_EQ(servers::ReadListUrl(ini), "https://api.bflist.io/v2/bf2/servers");
    ini.WriteString("Servers", "ListUrl", "http://127.0.0.1:9/list");
    EXPECT_EQ(servers::ReadListUrl(ini), "http://127.0.0.1:9/list");
}

}  // namespace

}  // namespace gw::servers
