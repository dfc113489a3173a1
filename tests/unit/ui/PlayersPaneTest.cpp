/*
 * Checks the text that the players pane shows for one server, and the rule by which a typed name
 * joins the friends list. Each test builds a roster or a server row in memory, hands it to a free
 * function and compares the returned lines, links or note with literal text. The pane is covered
 * in its separate pieces: the player lines, the header above them, the links and the one-line
 * note. Wording, order and punctuation are compared exactly, so a change to a shown string has to
 * be made here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CodePage.h"
#include "ui/servers/FriendsDialog.h"
#include "ui/servers/PlayersPane.h"

namespace gw::ui {

namespace {

using servers::Player;
using servers::Roster;

// Score comes before team here, and {} for either means the server gave no value. Kills, deaths
// and ping are the same for everyone, so they cannot account for a difference in order.
Player Someone(const std::string& name, std::optional<int> score, std::optional<int> team, bool bot = false) {
    return {.Name = name, .Score = score, .Kills = 3, .Deaths = 4, .Ping = 50, .Team = team, .Bot = bot};
}

// The first cell of each line: what the pane lists, in its order.
std::vector<std::string> Names(const std::vector<PaneLine>& lines) {
    // Reads the first cell and not Name, so marks such as " (bot)" and " (friend)" are compared as
    // well. The "# " exists only in this helper: it tells a heading from a player in one flat
    // list.
    std::vector<std::string> names;
    for (const PaneLine& line : lines) names.push_back((line.Heading ? "# " : "") + line.Cells[0]);
    return names;
}

// In the first case team 1 holds scores 80 and 40 and a bot with 900. The bot still comes last,
// yet the heading counts it, hence "MEC (3)". Team 2 has an empty label, so its heading falls back
// to the number.
TEST(PaneLines, GroupsByTeamWithItsLabelAndListsPeopleByScoreThenBots) {
    struct Case {
        const char* What;
        Roster Given;
        std::vector<std::string> Shown;
    };
    // Headings need only the players' team numbers: the case about the order of the index gives no
    // Teams and still gets "Team 1" and "Team 2". Where no player has a team, even the "No team"
    // heading is left out. A negative score is a score, so -5 comes before a missing one.
    const Case cases[] = {
        {"two teams, one labelled, bots after the people whatever their score",
         {.Players = {Someone("low", 5, 2), Someone("bot", 900, 1, true), Someone("best", 80, 1), Someone("mid", 40, 1),
                      Someone("other", 10, 2)},
          .Teams = {{1, "MEC"}, {2, ""}}},
         {"# MEC (3)", "best", "mid", "bot (bot)", "# Team 2 (2)", "other", "low"}},
        {"no team at all: no headings; a missing score last, equal scores by name",
         {.Players = {Someone("b", 10, {}), Someone("none", {}, {}), Someone("a", 10, {}), Someone("neg", -5, {})}},
         {"a", "b", "neg", "none"}},
        {"players without a team go last, under their own heading",
         {.Players = {Someone("lost", 99, {}), Someone("in", 1, 3)}, .Teams = {{3, "US"}}},
         {"# US (1)", "in", "# No team (1)", "lost"}},
        {"teams in the order of their index",
         {.Players = {Someone("two", 1, 2), Someone("one", 1, 1)}},
         {"# Team 1 (1)", "one", "# Team 2 (1)", "two"}},
        {"nobody", {}, {}},
    };
    // The empty second argument names no friends, so these cases show the order by score and bots
    // alone.
    for (const Case& c : cases) EXPECT_EQ(Names(PaneLinesOf(c.Given, {})), c.Shown) << c.What;

    // A friend (here with a clan tag) comes first in its team, marked.
    Roster roster{.Players = {Someone("best", 80, 1), Someone("=ABC= Bob", 1, 1), Someone("bob", 900, 2, true)}};
    // "Bob" has to match "=ABC= Bob" past the clan tag, which lifts a score of 1 above the 80 of
    // "best". In team 2 "bob" gets only the bot mark, though the finder is given that name.
    const std::vector<PaneLine> lines = PaneLinesOf(roster, servers::FriendFinder({"Bob"}));
    EXPECT_EQ(Names(lines),
              (std::vector<std::string>{"# Team 1 (2)", "=ABC= Bob (friend)", "best", "# Team 2 (1)", "bob (bot)"}))
        << "a bot is never a friend";
    // Index 0 is the team's heading, so the first player is at 1. Its Name carries no " (friend)"
    // mark; only the first cell does.
    EXPECT_TRUE(lines[1].Friend);
    EXPECT_EQ(lines[1].Name, "=ABC= Bob");
}

TEST(PaneLines, ShowsEachNumberAndKeepsTheNameAsGivenForTheMenu) {
    Roster roster;
    // "é" in UTF-8: kept as bytes, shown in the ANSI code page.
    roster.Players = {{.Name = "Ren\xC3\xA9", .Score = 12, .Kills = 7, .Deaths = 2, .Ping = 61},
                      {.Name = "NoNumbers", .Bot = true}};
    const std::vector<PaneLine> lines = PaneLinesOf(roster, {});
    // Neither player has a team, so there is no heading and the indexes below are the players'
    // own. The assertion stops the test before they could run past the end.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Name, "Ren\xC3\xA9");
    EXPECT_EQ(lines[0].Cells[1], "12");
    EXPECT_EQ(lines[0].Cells[2], "7");
    EXPECT_EQ(lines[0].Cells[3], "2");
    EXPECT_EQ(lines[0].Cells[4], "61");
    // This needs an ANSI code page that writes "é" otherwise than UTF-8 does, as Windows-1252 does
    // with one byte instead of two.
    EXPECT_NE(lines[0].Cells[0], lines[0].Name) << "converted for showing";
    EXPECT_TRUE(lines[1].Bot);
    // A number the server did not give leaves its cell empty; "0" would claim a real score or
    // ping.
    EXPECT_EQ(lines[1].Cells, (std::array<std::string, PlayerColumnCount>{"NoNumbers (bot)", "", "", "", ""}));
}

TEST(PaneHeader, GivesTheAddressMapModeSizeWhenKnownAndPlayers) {
    servers::ServerRow row;
    row.Listed = {.Ip = "10.0.0.2",
                  .Port = 16567,
                  .Name = "Big",
                  .Players = 12,
                  .MaxPlayers = 64,
                  .MapName = "Kubra Dam",
                  .GameType = "gpm_cq"};
    // The server's name is set in the row but has no line in the header. The map size comes from
    // the caller as an argument, not from the row.
    EXPECT_EQ(PaneHeaderOf(row, 64), (std::vector<std::string>{"Address: 10.0.0.2:16567", "Map: Kubra Dam",
                                                               "Game mode: gpm_cq", "Map size: 64", "Players: 12/64"}));
    EXPECT_EQ(PaneHeaderOf(row, std::nullopt).size(), 4u) << "no map size line without one";
}

TEST(PaneHeader, AddsTheRulesTheAnswerOrTheListGivesAndTheModWhenAsked) {
    using servers::ServerRules;
    // A rule left unset in ServerRules differs from one set to false: unset gives no text, false
    // gives "no" or "off".
    struct Case {
        const char* What;
        ServerRules Listed;
        std::optional<ServerRules> Answered;  // none: the server has not answered
        bool NameMod;
        std::vector<std::string> Rules;  // the lines after "Players: ..."
        std::vector<PaneLink> Links;
    };
    // Holds both true and false, so that both words of "yes/no" and "on/off" turn up in the
    // expected lines.
    const ServerRules full{.Ranked = true,
                           .AntiCheat = false,
                           .FriendlyFire = true,
                           .TeamKillMode = "Punish",
                           .Autobalance = true,
                           .Voip = false,
                           .BattleRecorder = true,
                           .SponsorText = "Join us at www.clan.example!",
                           .DemoIndex = "http://demos.example/bf2/"};
    const Case cases[] = {
        {"nothing known", {}, std::nullopt, false, {}, {}},
        {"every rule from the list",
         full,
         std::nullopt,
         false,
         {"Ranked: yes, anti-cheat: no", "Friendly fire: on, team kills: Punish", "Autobalance: on, VoIP: off",
          "Battle recorder: on", "Sponsor: Join us at www.clan.example!"},
         {{"Sponsor: http://www.clan.example", "http://www.clan.example"},
          {"Demos: http://demos.example/bf2/", "http://demos.example/bf2/"}}},
        {"the answer over the list, the list where the answer says nothing",
         {.Ranked = true, .Voip = true, .SponsorText = "Listed"},
         ServerRules{.Ranked = false, .TeamKillMode = "Forgive"},
         false,
         {"Ranked: no", "Team kills: Forgive", "VoIP: on", "Sponsor: Listed"},
         {}},
        {"an address the homepage's rule would not open is no link",
         {.SponsorText = "Visit ftp://files.example or file://c:/x", .DemoIndex = "javascript:alert(1)"},
         std::nullopt,
         false,
         {"Sponsor: Visit ftp://files.example or file://c:/x", "Demos: javascript:alert(1)"},
         {}},
        {"a demo index of more than an address is no link",
         {.DemoIndex = "see http://demos.example"},
         std::nullopt,
         false,
         {"Demos: see http://demos.example"},
         {}},
        {"the mod named", {}, std::nullopt, true, {}, {}},
    };
    for (const Case& c : cases) {
        servers::ServerRow row;
        row.Listed = {.Ip = "10.0.0.2", .Port = 16567, .Players = 1, .MaxPlayers = 2, .MapName = "Kubra Dam"};
        row.Listed.Rules = c.Listed;
        // Set for every case, so the "Mod:" line can depend only on the NameMod argument.
        row.ModTitle = "Forgotten Hope 2";
        // The status carries nothing but rules, so map and player counts must still come from the
        // list.
        if (c.Answered) row.Status = servers::ServerStatus{.Rules = *c.Answered};
        std::vector<std::string> expected = {"Address: 10.0.0.2:16567"};
        if (c.NameMod) expected.push_back("Mod: Forgotten Hope 2");
        // The row has no game type, and its line stays with nothing after the colon. The optional
        // mod line goes between the address and the map.
        for (const char* line : {"Map: Kubra Dam", "Game mode: ", "Players: 1/2"}) expected.push_back(line);
        expected.insert(expected.end(), c.Rules.begin(), c.Rules.end());
        EXPECT_EQ(PaneHeaderOf(row, std::nullopt, c.NameMod), expected) << c.What;
        EXPECT_EQ(PaneLinksOf(row), c.Links) << c.What;
    }
}

TEST(PaneNote, SaysWhatIsMissing) {
    Roster whole{.Players = {Someone("a", 1, 1)}};
    Roster part = whole;
    part.Incomplete = true;
    const Roster empty;
    EXPECT_EQ(PaneNoteOf(PaneState::Shown, &whole), "");
    EXPECT_EQ(PaneNoteOf(PaneState::Shown, &part),
              "Part of the server's answer did not arrive: some players may be missing.");
    EXPECT_EQ(PaneNoteOf(PaneState::Shown, &empty), "No one is playing.");
    EXPECT_EQ(PaneNoteOf(PaneState::Asking, nullptr), "Asking the server who is playing...");
    EXPECT_EQ(PaneNoteOf(PaneState::NoAnswer, nullptr), "The server did not say who is playing.");
    // The state outranks the roster: a complete roster is passed here and the note still says that
    // the server is gone.
    EXPECT_EQ(PaneNoteOf(PaneState::Gone, &whole), "This server is no longer on the list.");
    EXPECT_EQ(PaneNoteOf(PaneState::ListUnread, nullptr),
              "The server list could not be read: this server is not known.");

    // Against the count the server gives of its players.
    Roster listed;
    for (int i = 0; i < 64; ++i) listed.Players.push_back(Someone("p" + std::to_string(i), 1, i));
    Roster listedPart = listed;
    listedPart.Incomplete = true;
    struct Case {
        const char* name;
        const Roster* roster;
        std::optional<int> said;
        std::string note;
    };
    // The checks have an order: an incomplete answer is told first, then a list shorter than the
    // server's count, then an empty one. With 0 listed of 12 the shortfall is told; with 0 of 0
    // there is none, so the note becomes "No one is playing."
    const Case cases[] = {
        {"a full server listing 64 of 100", &listed, 100, "The server lists 64 of its 100 players."},
        {"as many as it says", &listed, 64, ""},
        {"more than it says", &listed, 60, ""},
        {"no count", &listed, std::nullopt, ""},
        {"a missing datagram is told as such", &listedPart, 100,
         "Part of the server's answer did not arrive: some players may be missing."},
        {"none listed of some", &empty, 12, "The server lists 0 of its 12 players."},
        {"none listed of none", &empty, 0, "No one is playing."},
    };
    for (const Case& c : cases) EXPECT_EQ(PaneNoteOf(PaneState::Shown, c.roster, c.said), c.note) << c.name;
    EXPECT_EQ(PaneNoteOf(PaneState::NoAnswer, nullptr, 100), "The server did not say who is playing.");
}

TEST(FriendsDialog, AddsATypedNameInUtf8OnceWhateverItsCase) {
    struct Case {
        const char* What;
        std::vector<std::string> Before;
        std::string Typed;
        std::vector<std::string> After;
        // Cases that do not name a result expect the name to be added.
        settings::FriendAdded Added = settings::FriendAdded::Added;
    };
    const std::string renee = test::Ansi(L"Ren\u00e9");
    // A refused name leaves the list as it was, so "Bob" keeps its spelling after "bOB" is typed.
    // The typed text is in the ANSI code page and the list in UTF-8, so the two must be brought to
    // one encoding before they are compared.
    const Case cases[] = {
        {"a new name goes last", {"Anna"}, "Bob", {"Anna", "Bob"}},
        {"blanks around it are dropped", {}, "  =ABC= Bob \t", {"=ABC= Bob"}},
        {"a name there already, in another case", {"Bob"}, "bOB", {"Bob"}, settings::FriendAdded::AlreadyThere},
        {"a blank name", {"Bob"}, "   ", {"Bob"}, settings::FriendAdded::CannotBeKept},
        {"kept in UTF-8", {}, renee, {"Ren\xC3\xA9"}},
        {"the name typed in ANSI is the one kept in UTF-8",
         {"Ren\xC3\xA9"},
         test::Ansi(L"REN\u00e9"),
         {"Ren\xC3\xA9"},
         settings::FriendAdded::AlreadyThere},
        {"names with = ; [ stay whole", {}, "a=b;[c]", {"a=b;[c]"}},
    };
    for (const Case& c : cases) {
        // AddTypedFriend changes the list it is given, so each case works on a copy.
        std::vector<std::string> friends = c.Before;
        EXPECT_EQ(AddTypedFriend(friends, c.Typed), c.Added) << c.What;
        EXPECT_EQ(friends, c.After) << c.What;
    }
}

}  // namespace

}  // namespace gw::ui
