#include <gtest/gtest.h>

#include <string>

#include "servers/JoinLink.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using servers::JoinArguments;
using servers::JoinLink;

// Turns the outcome into text for one comparison: a call that does not throw gives "no error",
// which matches none of the expected messages. An exception of another type is not caught and
// fails the test.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const gw::Error& e) {
        return e.what();
    }
    return "no error";
}

TEST(ParseJoinLink, TakesAnAddressPortSlashAndMod) {
    struct Case {
        const char* link;
        JoinLink expected;
    };
    // The scheme may be in capitals, the slash after the port is optional with or without a mod,
    // and "%20" is decoded to a blank. A link without "?mod=" leaves the folder empty. Ports 1 and
    // 65535 are the two ends of the range.
    const Case cases[] = {
        {"bf2://81.2.3.4:16567", {{"81.2.3.4", 16567}, ""}},
        {"bf2://81.2.3.4:16567/", {{"81.2.3.4", 16567}, ""}},
        {"BF2://81.2.3.4:16567", {{"81.2.3.4", 16567}, ""}},
        {"bf2://bf2.example-host.org:1", {{"bf2.example-host.org", 1}, ""}},
        {"bf2://81.2.3.4:65535?mod=fh2", {{"81.2.3.4", 65535}, "fh2"}},
        {"bf2://81.2.3.4:16567/?mod=xpack", {{"81.2.3.4", 16567}, "xpack"}},
        {"bf2://81.2.3.4:16567?mod=my%20mod", {{"81.2.3.4", 16567}, "my mod"}},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::ParseJoinLink(c.link), c.expected) << c.link;
}

TEST(ParseJoinLink, RefusesAnythingElseWithAClearMessage) {
    // One letter longer than the 253 characters that a host name may have in DNS.
    const std::string longHost(254, 'a');
    // The folder has to be judged after decoding: "a%2Fb" and "a%5Cb" hold no separator as written
    // but become "a/b" and "a\b". The longer "a%C3%A9%5Cb" puts a two-byte letter before the
    // backslash, and "%C2%85" is a control character in UTF-8. An extra parameter such as a
    // password refuses the whole link; it is not skipped.
    for (const std::string& link : {
             std::string("bf2://"),
             std::string("bf2://81.2.3.4"),
             std::string("bf2://81.2.3.4:"),
             std::string("bf2://81.2.3.4:0"),
             std::string("bf2://81.2.3.4:65536"),
             std::string("bf2://81.2.3.4:16567x"),
             std::string("bf2://81.2.3.4:-1"),
             std::string("bf2://:16567"),
             std::string("bf2://1.2.3.999:16567"),
             std::string("bf2://host name:16567"),
             std::string("bf2://host_name:16567"),
             std::string("bf2://[::1]:16567"),
             "bf2://" + longHost + ":16567",
             std::string("bf2://81.2.3.4:16567//"),
             std::string("bf2://81.2.3.4:16567/join"),
             std::string("bf2://81.2.3.4:16567?mod="),
             std::string("bf2://81.2.3.4:16567?mod=../../x"),
             std::string("bf2://81.2.3.4:16567?mod=a%2Fb"),
             std::string("bf2://81.2.3.4:16567?mod=a%5Cb"),
             std::string("bf2://81.2.3.4:16567?mod=a%C3%A9%5Cb"),
             std::string("bf2://81.2.3.4:16567?mod=a%C2%85b"),
             std::string("bf2://81.2.3.4:16567?mod=a%2"),
             std::string("bf2://81.2.3.4:16567?mod=bf2&password=x"),
             std::string("bf2://81.2.3.4:16567?password=x"),
             std::string("bf2://81.2.3.4:16567 +password x"),
             std::string("bf2://user@81.2.3.4:16567"),
             std::string("bf2:81.2.3.4:16567"),
             std::string("http://81.2.3.4:16567"),
         })
        EXPECT_THROW(servers::ParseJoinLink(link), gw::Error) << link;

    // The link's message wraps the one from reading the address, so the player sees both the whole
    // link and the part that is wrong.
    EXPECT_EQ(ErrorOf([] { servers::ParseJoinLink("bf2://81.2.3.4"); }),
              "The join link \"bf2://81.2.3.4\" names no server: The server address \"81.2.3.4\" has no port "
              "(<address>:<port>).");
    EXPECT_EQ(ErrorOf([] { servers::ParseJoinLink("bf2://81.2.3.4:99999"); }),
              "The join link \"bf2://81.2.3.4:99999\" names no server: The port \"99999\" is not a number from 1 to "
              "65535.");
    EXPECT_EQ(ErrorOf([] { servers::ParseJoinLink("bf2://81.2.3.4:1/x"); }),
              "The join link \"bf2://81.2.3.4:1/x\" is not understood: after bf2://<address>:<port> only \"/\" and "
              "\"?mod=<folder>\" may follow.");
}

TEST(ParseJoinArguments, TakesTheJoinOptionsOrOneLink) {
    using Args = std::vector<std::string>;
    struct Case {
        Args arguments;
        JoinArguments expected;
    };
    // The third value tells whether a password was given and the fourth holds it. The options may
    // come in any order, and a link fills the same fields without a password.
    const Case cases[] = {
        {{"--join", "1.2.3.4:16567"}, {{"1.2.3.4", 16567}, "", false, ""}},
        {{"--join", "1.2.3.4:16567", "--mod", "fh2"}, {{"1.2.3.4", 16567}, "fh2", false, ""}},
        {{"--password", "pw", "--mod", "my mod", "--join", "host:2"}, {{"host", 2}, "my mod", true, "pw"}},
        {{"bf2://1.2.3.4:16567/?mod=xpack"}, {{"1.2.3.4", 16567}, "xpack", false, ""}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(servers::AsksToJoin(c.arguments));
        EXPECT_EQ(servers::ParseJoinArguments(c.arguments), c.expected) << c.arguments[0];
    }
    // A mod by itself is no request to join, and neither is an empty command line.
    EXPECT_FALSE(servers::AsksToJoin({"--mod", "bf2"}));
    EXPECT_FALSE(servers::AsksToJoin({}));
}

TEST(ParseJoinArguments, SaysWhatWasNotUnderstood) {
    using Args = std::vector<std::string>;
    struct Case {
        Args arguments;
        const char* error;
    };
    // A password without --join is an error even next to --mod. An option at the end of the line
    // "needs a value", whereas an empty text after --mod is a value but no folder, hence the
    // separate message. A link next to any option is refused whichever comes first, even if both
    // name the same server.
    const Case cases[] = {
        {{"--password", "pw"}, "--password needs --join."},
        {{"--mod", "fh2", "--password", "pw"}, "--password needs --join."},
        {{"--join"}, "--join needs a value."},
        {{"--join", "1.2.3.4"}, "The server address \"1.2.3.4\" has no port (<address>:<port>)."},
        {{"--join", "1.2.3.4:1", "--join", "1.2.3.4:2"}, "--join is given twice."},
        {{"--join", "1.2.3.4:1", "--mod"}, "--mod needs a value."},
        {{"--join", "1.2.3.4:1", "--mod", ""}, "--mod needs a folder."},
        {{"--join", "1.2.3.4:1", "--password", "a b"}, "The password cannot contain blanks: the game cannot take it."},
        {{"--join", "1.2.3.4:1", "--fast"}, "Unknown option \"--fast\"."},
        {{"--join", "1.2.3.4:1", "bf2://1.2.3.4:1"}, "A join link comes alone on the command line."},
        {{"bf2://1.2.3.4:1", "--mod", "x"}, "A join link comes alone on the command line."},
        {{"bf2://1.2.3.4"},
         "The join link \"bf2://1.2.3.4\" names no server: The server address \"1.2.3.4\" has no "
         "port (<address>:<port>)."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { servers::ParseJoinArguments(c.arguments); }), c.error) << c.arguments[0];
}

}  // namespace

}  // namespace gw::servers
