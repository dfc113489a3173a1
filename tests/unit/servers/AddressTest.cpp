/*
 * Fixes which texts count as an IPv4 address, a host name or a port, and what number the accepted
 * ones give. Each parser is tried on its limits and on near misses such as stray blanks, signs and
 * extra parts.
 */
#include <gtest/gtest.h>

#include "servers/Address.h"

namespace gw::servers {

namespace {

using servers::IsHostName;
using servers::ParseIpv4;
using servers::ParsePort;

TEST(ParseIpv4, TakesFourDecimalNumbersUpTo255) {
    struct Case {
        const char* text;
        std::uint32_t address;
    };
    static constexpr Case cases[] = {
        {"1.2.3.4", 0x01020304},   {"0.0.0.0", 0}, {"255.255.255.255", 0xFFFFFFFF}, {"192.168.10.200", 0xC0A80AC8},
        {"127.0.0.1", 0x7F000001},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIpv4(c.text), c.address) << c.text;
}

// Leading zeros are refused because some address readers take such numbers as octal.
TEST(ParseIpv4, RefusesEverythingElse) {
    for (const char* text :
         {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "01.2.3.4", "1.2.3.04", "1..3.4", "1.2.3.",
          "-1.2.3.4", "+1.2.3.4", "1.2.3.1000", "a.b.c.d", "1.2.3.4:80", "0x7f.0.0.1", "1.2.3.4\n", "::1"})
        EXPECT_FALSE(ParseIpv4(text)) << text;
}

// The length limit is 253 characters, tested with one more below. Digits may start a label or
// stand alone before the last one, as in "2.host".
TEST(IsHostName, TakesLettersDigitsHyphensAndDotsOrAnAddress) {
    std::string longest(253, 'a');
    for (const std::string& text :
         {std::string("bf2.example.org"), std::string("my-server"), std::string("A1"), std::string("1.2.3.4"),
          std::string("host.2x"), std::string("0xy.org"), std::string("2.host"), std::string("ox7f.1a"), longest})
        EXPECT_TRUE(IsHostName(text)) << text;
    for (const std::string& text : {std::string(), std::string(254, 'a')}) EXPECT_FALSE(IsHostName(text)) << text;
    // Numbers in disguise: a label in 0x form, or a last label of digits alone, is an
    // address, which must be four dotted numbers.
    for (const char* text : {"host name", "host_name", "h\xE9te", "host:1", "1.2.3.999", "12345", "a/b", "+menu",
                             "x\"y", "127.1", "2130706433", "0x7f.1", "0x7f000001", "1.2.3.0x4", "0X7F.0.0.1",
                             "host.0x", "1host.2", "1.2.3.4.", "010.1.1.1"})
        EXPECT_FALSE(IsHostName(text)) << text;
}

// Unlike in an address, leading zeros are allowed here: "00080" is 80.
TEST(ParsePort, TakesOneTo65535InDigits) {
    EXPECT_EQ(ParsePort("1"), 1);
    EXPECT_EQ(ParsePort("16567"), 16567);
    EXPECT_EQ(ParsePort("65535"), 65535);
    EXPECT_EQ(ParsePort("00080"), 80);
    for (const char* text : {"", "0", "65536", "99999", "123456", "-1", "+80", "8o", " 80", "80 "})
        EXPECT_FALSE(ParsePort(text)) << text;
}

}  // namespace

}  // namespace gw::servers
