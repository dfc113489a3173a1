/*
 * Pins down the server query exchange at byte level: the request that is sent, the reply that is
 * split into key and value pairs, and the status built from those pairs. Small helpers assemble
 * datagrams by hand, so the parser is checked against literal bytes rather than against an encoder
 * of its own. The parsing tests share the id 0x1234ABCD, which a reply must repeat to be accepted.
 * The status test skips the datagram stage and passes pairs in directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "servers/query/QueryProtocol.h"

namespace gw::servers {

namespace {

using servers::ParseQueryReply;
using Keys = std::vector<std::pair<std::string, std::string>>;

// Taking ints lets callers write bytes such as 0xFE without a narrowing error where char is
// signed. Zero bytes are kept, since each value is appended as one character.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += static_cast<char>(v);
    return bytes;
}

// The id 0x1234ABCD with its highest byte first, the order the request test also expects.
const std::string kId = Bytes({0x12, 0x34, 0xAB, 0xCD});
// Puts the five-byte header, a zero type byte and the id, before the body.
std::string Reply(const std::string& body) { return std::string(1, '\0') + kId + body; }
// Adds the terminator explicitly, because building a string from a C string drops it. Z("") is
// therefore a single zero byte: an empty value after a key, or the end of the list where a key is
// due.
std::string Z(const char* text) { return std::string(text) + std::string(1, '\0'); }

TEST(QueryPacket, AsksForTheServerKeysOnlyUnderTheGivenId) {
    EXPECT_EQ(servers::QueryPacket(0x1234ABCD), Bytes({0xFE, 0xFD, 0x00, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(servers::QueryPacket(0).size(), 10u);
}

TEST(ParseQueryReply, ReadsKeyValuePairsUpToTheEmptyKey) {
    struct Case {
        const char* name;
        std::string datagram;
        Keys keys;
    };
    // In the empty value case the first Z("") belongs to mapname and only the second ends the
    // list, so a parser must not stop at just any empty string.
    const Case cases[] = {
        {"two keys",
         Reply(Z("hostname") + Z("Karkand 24/7") + Z("numplayers") + Z("12") + Z("")),
         {{"hostname", "Karkand 24/7"}, {"numplayers", "12"}}},
        {"no keys", Reply(Z("")), {}},
        {"an empty value", Reply(Z("mapname") + Z("") + Z("")), {{"mapname", ""}}},
        {"what follows the end is ignored", Reply(Z("a") + Z("1") + Z("") + "\x01player_\0\0junk"), {{"a", "1"}}},
        {"the first of a key given twice", Reply(Z("a") + Z("1") + Z("a") + Z("2") + Z("")), {{"a", "1"}}},
        {"bytes from 128 up", Reply(Z("hostname") + Z("\xE4\xFF") + Z("")), {{"hostname", "\xE4\xFF"}}},
    };
    for (const Case& c : cases) {
        auto keys = ParseQueryReply(c.datagram, 0x1234ABCD);
        // Must be fatal, as the next line dereferences the result.
        ASSERT_TRUE(keys) << c.name;
        EXPECT_EQ(*keys, c.keys) << c.name;
    }
}

TEST(ParseQueryReply, RefusesGarbageTruncatedRepliesAndOtherIds) {
    struct Case {
        const char* name;
        std::string datagram;
    };
    // Each datagram breaks one requirement: a complete header, type zero, the matching id, or a
    // list closed by an empty key. The other id differs only in its last byte, 0xCE against 0xCD,
    // so all four bytes have to be compared.
    const Case cases[] = {
        {"empty", ""},
        {"only the type", std::string(1, '\0')},
        {"short id", std::string(1, '\0') + kId.substr(0, 3)},
        {"id without keys", Reply("")},
        {"another id", std::string(1, '\0') + Bytes({0x12, 0x34, 0xAB, 0xCE}) + Z("a") + Z("1") + Z("")},
        {"another type", std::string(1, '\x01') + kId + Z("")},
        {"no end", Reply(Z("a") + Z("1"))},
        {"a key without its value", Reply(Z("a"))},
        {"a value cut short", Reply(Z("a") + "12")},
        {"no terminator at all", Reply("hostname")},
        {"a request, not a reply", servers::QueryPacket(0x1234ABCD)},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseQueryReply(c.datagram, 0x1234ABCD)) << c.name;
}

TEST(StatusFromReply, TakesTheKnownKeysAndLeavesAbsurdOnesEmpty) {
    // The tab in the host name is expected back as a space, and the second argument, 48, as the
    // ping.
    servers::ServerStatus status = servers::StatusFromReply({{"hostname", "Fair\tPlay"},
                                                             {"gamever", "1.5"},
                                                             {"mapname", "Strike at Karkand"},
                                                             {"gametype", "gpm_cq"},
                                                             {"gamevariant", "xpack"},
                                                             {"numplayers", "12"},
                                                             {"maxplayers", "64"},
                                                             {"password", "1"},
                                                             {"hostport", "16567"},
                                                             {"bf2_ranked", "1"}},
                                                            48);
    // Members not named here keep their defaults, so the comparison covers them as well.
    servers::ServerStatus expected{.PingMs = 48,
                                   .Name = "Fair Play",
                                   .Map = "Strike at Karkand",
                                   .Mod = "xpack",
                                   .GameType = "gpm_cq",
                                   .Players = 12,
                                   .MaxPlayers = 64,
                                   .Password = true,
                                   .HostPort = 16567,
                                   .GameVersion = "1.5"};
    expected.Rules.Ranked = true;
    EXPECT_EQ(status, expected);

    // Counts must be plain digits: signs, spaces and trailing letters leave the field empty, as
    // does 1000. The last value exceeds 64 bits, so overflow must be refused rather than wrapped.
    // A password of "yes" does not count as set.
    for (const char* count : {"", "-1", "+3", "1000", "12a", " 12", "99999999999999999999"}) {
        servers::ServerStatus odd = servers::StatusFromReply({{"numplayers", count}, {"password", "yes"}}, 0);
        EXPECT_FALSE(odd.Players) << count;
        EXPECT_FALSE(odd.Password);
    }
    // 65536 is one past the largest 16-bit port, and 0 is refused too.
    for (const char* port : {"", "0", "65536", "-1", "1656x", " 16567"})
        EXPECT_FALSE(servers::StatusFromReply({{"hostport", port}}, 0).HostPort) << port;
    // An overlong name is dropped whole, not cut to fit.
    EXPECT_EQ(servers::StatusFromReply({{"hostname", std::string(257, 'x')}}, 0).Name, "");
}

}  // namespace

}  // namespace gw::servers
