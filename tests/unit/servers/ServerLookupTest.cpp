/*
 * Tests the search for a listed server's mod by join address and the status query, which runs
 * against fake game servers on 127.0.0.1.
 */
#include <gtest/gtest.h>

#include <string>

#include "FakeServers.h"
#include "servers/ServerLookup.h"

namespace gw::servers {

namespace {

TEST(ListedMod, FindsTheServerByAddressAndGamePort) {
    const std::vector<servers::ListedServer> list = {
        {.Ip = "1.2.3.4", .Port = 16567, .QueryPort = 29900, .GameVariant = "fh2"},
        {.Ip = "1.2.3.4", .Port = 16568, .QueryPort = 29901, .GameVariant = "pr"},
        {.Ip = "5.6.7.8", .Port = 16567},
    };
    struct Case {
        servers::JoinAddress address;
        const char* mod;
    };
    // 29900 is a query port, not a game port, so it finds nothing. A server listed without a mod
    // gives the same empty text as an unlisted one.
    const Case cases[] = {
        {{"1.2.3.4", 16567}, "fh2"}, {{"1.2.3.4", 16568}, "pr"}, {{"1.2.3.4", 29900}, ""},
        {{"5.6.7.8", 16567}, ""},    {{"9.9.9.9", 16567}, ""},   {{"bf2.example.org", 16567}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::ListedMod(list, c.address), c.mod) << c.address.Host;
}

TEST(AskServer, GivesTheAnswerOrNoneInTime) {
    using namespace std::string_literals;
    using Kind = gw::test::FakeGameServers::Kind;
    // The s suffix keeps the zero bytes; a plain C string would end after hostname.
    gw::test::FakeGameServers game({{Kind::Answer, 0, "hostname\0One\0gamevariant\0xpack\0"s}, {Kind::Never, 0, ""}});
    std::optional<servers::ServerStatus> answer = servers::AskServer("127.0.0.1", game.Port(0));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Mod, "xpack");
    EXPECT_FALSE(servers::AskServer("127.0.0.1", game.Port(1), 300));
    // Names under .invalid never resolve.
    EXPECT_FALSE(servers::AskServer("bf2.example.invalid", game.Port(0), 300));
}

}  // namespace

}  // namespace gw::servers
