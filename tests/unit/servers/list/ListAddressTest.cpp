/*
 * Checks the addresses from which lists are read, as text in and text or parts out, with no
 * network involved. ParseListUrl splits an address into security, host, port and path or throws,
 * and NextPagePath extends such a path with the cursor and the last server read. Fh2ListUrlBeside
 * derives the address of a second list from the first and, unlike the parser, answers bad input
 * with a fallback.
 */
#include <gtest/gtest.h>

#include <string>

#include "servers/list/ListAddress.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

TEST(ParseListUrl, TakesHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        unsigned short port;
        const char* path;
    };
    // Path and query are kept together as one text, because that is what a request needs and what
    // NextPagePath extends. A port in the address wins over that of the scheme, as 8443 does over
    // 443.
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
    // Refused are other schemes, a missing host, ports outside 1 to 65535, user names, blanks,
    // control characters and fragments. An IPv6 host in brackets is refused as well. The text goes
    // into the failure message, since the rows share one check.
    for (const char* url : {"", "ftp://h/x", "file:///C:/list.json", "api.bflist.io/v2", "http://", "http:///x",
                            "http://h:0/", "http://h:65536/", "http://h:x/", "http://user@h/", "http://h/a b",
                            "http://h/a#frag", "https://h_x/", "http://[::1]/", "http://h/\x01", "http://0x7f.1/list",
                            "http://0x7f000001:8080/", "http://127.1/", "http://1host.2/"})
        EXPECT_THROW(servers::ParseListUrl(url), gw::Error) << url;
}

TEST(NextPagePath, AddsTheCursorAndTheLastServerWithTheRightSeparator) {
    EXPECT_EQ(servers::NextPagePath("/v2/bf2/servers", "c1", "1.2.3.4", 16567),
              "/v2/bf2/servers?cursor=c1&after=1.2.3.4:16567");
    // The path already has a question mark, so a second one would make the cursor part of the
    // value of perPage.
    EXPECT_EQ(servers::NextPagePath("/v2/bf2/servers?perPage=100", "c1", "1.2.3.4", 16567),
              "/v2/bf2/servers?perPage=100&cursor=c1&after=1.2.3.4:16567");
    // Whatever the cursor holds cannot add parameters of its own.
    EXPECT_EQ(servers::NextPagePath("/s", "a b&c=d/e~_.-", "1.2.3.4", 1),
              "/s?cursor=a%20b%26c%3Dd%2Fe~_.-&after=1.2.3.4:1");
}

TEST(Fh2ListUrlBeside, MakesTheGamesSegmentFh2sOrGivesThePublicList) {
    struct Case {
        const char* what;
        const char* listUrl;
        const char* expected;
    };
    // Its host appears in none of the rows, so a result with this address can only be the fallback
    // and never a rewritten input.
    const char* const publicFh2 = "https://public.example/v2/fh2/servers";
    // What is replaced is a whole segment of the path, with a slash on both sides, in any mix of
    // capitals, and just the first one. Hence /v2/bf2 at the end and /bf2x/ do not match, and
    // neither a host nor a query with the same text is touched. Port and query pass through
    // unchanged.
    const Case cases[] = {
        {"the public list", "https://api.bflist.io/v2/bf2/servers", "https://api.bflist.io/v2/fh2/servers"},
        {"a local mirror with a port", "http://127.0.0.1:8080/v2/bf2/servers", "http://127.0.0.1:8080/v2/fh2/servers"},
        {"the segment in capitals", "http://mirror.example/v2/BF2/servers", "http://mirror.example/v2/fh2/servers"},
        {"the first of two such segments", "http://m.example/bf2/bf2/list", "http://m.example/fh2/bf2/list"},
        {"a query stays as it was", "http://m.example/v2/bf2/servers?perPage=50&x=/bf2/",
         "http://m.example/v2/fh2/servers?perPage=50&x=/bf2/"},
        {"no segment: the path ends in it", "http://m.example/v2/bf2", publicFh2},
        {"no segment: a longer name", "http://m.example/v2/bf2x/servers", publicFh2},
        {"no segment: only in the query", "http://m.example/list?game=/bf2/", publicFh2},
        {"no segment: a host named so", "http://bf2/servers", publicFh2},
        {"no path at all", "http://m.example", publicFh2},
        {"no address", "not an address /bf2/", publicFh2},
        {"nothing", "", publicFh2},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::Fh2ListUrlBeside(c.listUrl, publicFh2), c.expected) << c.what;
    // Without a second argument the fallback is DefaultFh2ListUrl; the path /list has no segment
    // to replace.
    EXPECT_EQ(servers::Fh2ListUrlBeside("http://m.example/list"), servers::DefaultFh2ListUrl);
}

}  // namespace

}  // namespace gw::servers
