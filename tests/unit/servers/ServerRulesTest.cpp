/*
 * Checks what is known about a server's rules and where that knowledge comes from. RulesFromReply
 * turns the key and value pairs of an answer into rules, MergedRules lays those over the rules
 * from the list, and LinkIn picks an address that can be opened out of free text. A rule can be
 * unknown, which is different from being off, and the first two tests depend on that difference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "servers/ServerRules.h"

namespace gw::servers {

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

TEST(ServerRules, AnAnswersKeysGiveTheRulesAndAnythingElseLeavesThemUnknown) {
    struct Case {
        const char* What;
        Keys Given;
        ServerRules Expected;
    };
    // An empty expected value means that every rule is unknown. A switch is on for exactly "1" and
    // off for exactly "0"; "10", "yes" and an empty text leave it unknown rather than off. With a
    // key given twice the earlier pair counts, so "0" before "1" gives false. A text of 300
    // characters is left out whole, not shortened.
    const Case cases[] = {
        {"none", {{"hostname", "x"}}, {}},
        {"all of them",
         {{"bf2_ranked", "1"},
          {"bf2_anticheat", "0"},
          {"bf2_friendlyfire", "1"},
          {"bf2_tkmode", "Punish"},
          {"bf2_autobalanced", "1"},
          {"bf2_voip", "0"},
          {"bf2_autorec", "1"},
          {"bf2_sponsortext", "Hosted by us"},
          {"bf2_d_idx", "http://demos.example/"}},
         {.Ranked = true,
          .AntiCheat = false,
          .FriendlyFire = true,
          .TeamKillMode = "Punish",
          .Autobalance = true,
          .Voip = false,
          .BattleRecorder = true,
          .SponsorText = "Hosted by us",
          .DemoIndex = "http://demos.example/"}},
        {"a switch that is neither 1 nor 0", {{"bf2_ranked", "yes"}, {"bf2_voip", ""}, {"bf2_anticheat", "10"}}, {}},
        {"the first of a key given twice", {{"bf2_ranked", "0"}, {"bf2_ranked", "1"}}, {.Ranked = false}},
        {"control characters as blanks", {{"bf2_sponsortext", "a\tb\nc"}}, {.SponsorText = "a b c"}},
        {"a text too long to show", {{"bf2_sponsortext", std::string(300, 'x')}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RulesFromReply(c.Given), c.Expected) << c.What;
}

TEST(ServerRules, TheAnswersRulesWinOverTheListsWhereItGivesThem) {
    const ServerRules listed{.Ranked = true, .Voip = true, .SponsorText = "listed", .DemoIndex = "www.listed.example"};
    const ServerRules answered{.Ranked = false, .AntiCheat = true, .SponsorText = "answered"};
    // Being given decides, not being true: the answered false for Ranked beats the listed true.
    // Voip and DemoIndex fall through to the list, and FriendlyFire, given by neither side, stays
    // unknown. The order of the arguments matters, the answer first and the list second.
    EXPECT_EQ(MergedRules(answered, listed), (ServerRules{.Ranked = false,
                                                          .AntiCheat = true,
                                                          .Voip = true,
                                                          .SponsorText = "answered",
                                                          .DemoIndex = "www.listed.example"}));
    EXPECT_EQ(MergedRules({}, listed), listed);
    EXPECT_EQ(MergedRules(answered, {}), answered);
}

TEST(ServerRules, ALinkIsTheFirstWordTheHomepagesRuleWouldOpen) {
    struct Case {
        const char* Text;
        std::optional<std::string> Link;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"No address here.", std::nullopt},
        {"http://clan.example", "http://clan.example"},
        {"Visit HTTPS://Clan.Example/join now", "HTTPS://Clan.Example/join"},
        {"Our site: www.clan.example.", "http://www.clan.example"},
        {"(see https://a.example/x?y=1), or www.b.example", "https://a.example/x?y=1"},
        {"ftp://files.example then www.next.example", "http://www.next.example"},
        {"file://c:/windows/system32/calc.exe", std::nullopt},
        {"javascript:alert(1) \\\\share\\run.exe C:\\run.exe", std::nullopt},
        {"http:// alone, www. alone", std::nullopt},
        {"\"http://quoted.example\"<b>", "http://quoted.example"},
        {"<a href=\"http://x.example\">", "http://x.example"},
        {"mailto:admin@clan.example", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkIn(c.Text), c.Link) << c.Text;
}

}  // namespace

}  // namespace gw::servers
