/*
 * Checks the path of an alert from its settings to the screen: how often alerts are looked for,
 * how an alert's words are encoded for the desktop and for the balloon, and how alerts, friends
 * and favourites fill the tray menu. The small builders AlertOf and TargetAt supply the data for
 * the word and menu tests. Code page 1252 is passed in by hand, so the expected bytes do not
 * depend on the machine's own code page. The menu test takes its expected times from
 * AlertTimeText, which has a test of its own just before.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <optional>
#include <string>

#include "app/AlertsController.h"
#include "support/TestFolder.h"

namespace gw::app {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(AlertPeriod, TakesTheTestsSecondsWithinTheListsRuleAndAMinuteOtherwise) {
    struct Case {
        const char* name;
        std::optional<int> seconds;
        milliseconds period;
    };
    // Both ends of the range are allowed, and a value outside it is replaced by the minute, not
    // moved to the nearest end: 14 gives 60 s rather than 15, and 3601 gives 60 s rather than
    // 3600.
    const Case cases[] = {
        {"missing", std::nullopt, seconds(60)},
        {"under the list's 15 s", 14, seconds(60)},
        {"zero", 0, seconds(60)},
        {"negative", -30, seconds(60)},
        {"the shortest", 15, seconds(15)},
        {"between", 90, seconds(90)},
        {"the longest", 3600, seconds(3600)},
        {"over an hour", 3601, seconds(60)},
    };
    for (const Case& c : cases) EXPECT_EQ(AlertPeriodFor(c.seconds), c.period) << c.name;
}

TEST(AlertPeriod, IsReadFromTheServersSectionAsWrittenByHand) {
    struct Case {
        const char* name;
        const char* lines;  // of [Servers]
        milliseconds period;
    };
    // The whole value has to be a number once the blanks around it are gone: "20s" gives the
    // minute, not 20 seconds. The range rule holds here too, so 5 also ends as the minute.
    const Case cases[] = {
        {"no key", "ShowPlayers=0\r\n", seconds(60)},
        {"the tests' period", "AlertSeconds=15\r\n", seconds(15)},
        {"blanks around it", "AlertSeconds =  45  \r\n", seconds(45)},
        {"not a number", "AlertSeconds=soon\r\n", seconds(60)},
        {"a number and more", "AlertSeconds=20s\r\n", seconds(60)},
        {"empty", "AlertSeconds=\r\n", seconds(60)},
        {"too often", "AlertSeconds=5\r\n", seconds(60)},
    };
    test::TestFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Path() + "\\settings.ini";
        {
            // Binary mode keeps each \r\n as written, and trunc drops the case before, since every
            // case uses the same path. The inner block closes the file, so the text is on disk
            // before IniFile opens it.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            // The same key under [Friends] is a decoy: a reader that ignored sections would return
            // 30 s for "no key" instead of the minute.
            file << "[Servers]\r\n" << c.lines << "[Friends]\r\nAlertSeconds=30\r\n";
        }
        EXPECT_EQ(AlertPeriodSetting(gw::IniFile(path)), c.period) << c.name;
    }
}

// Texts in UTF-8 and in code page 1252, byte by byte.
constexpr const char* kJoergUtf8 = "J\xC3\xB6rg";
constexpr const char* kCafe1252 = "Caf\xE9";
constexpr const char* kCafeUtf8 = "Caf\xC3\xA9";

// At keeps its default here; a test that needs the time sets it afterwards.
servers::Alert AlertOf(servers::AlertKind kind, std::string title, std::string text) {
    servers::Alert alert;
    alert.Kind = kind;
    alert.Title = std::move(title);
    alert.Text = std::move(text);
    return alert;
}

TEST(AlertWordsTest, GiveTheDesktopUtf8AndTheBalloonTheCodePage) {
    using servers::AlertKind;
    const std::string joerg = kJoergUtf8;
    struct Case {
        const char* name;
        servers::Alert alert;
        AlertWords desktop;
        AlertWords balloon;
    };
    // One alert can mix encodings: the first has a UTF-8 title and a text in code page 1252, the
    // third has its 1252 part in the title. So each part must be converted for itself, and a part
    // that is UTF-8 already must not be converted again for the desktop. For the balloon a
    // character outside the code page becomes a single "?", although it takes three bytes in
    // UTF-8. Leading dashes stay as they are in both forms.
    const Case cases[] = {
        {"a friend's name and a server's",
         AlertOf(AlertKind::FriendsPlaying, joerg + " is playing", std::string("Special Forces on ") + kCafe1252),
         {joerg + " is playing", std::string("Special Forces on ") + kCafeUtf8},
         {"J\xF6rg is playing", std::string("Special Forces on ") + kCafe1252}},
        {"a name the code page lacks",
         AlertOf(AlertKind::FriendsPlaying, "\xE4\xB8\xAD and 1 more friend are playing", "Kestrel Ridge"),
         {"\xE4\xB8\xAD and 1 more friend are playing", "Kestrel Ridge"},
         {"? and 1 more friend are playing", "Kestrel Ridge"}},
        {"a favourite's server in its title",
         AlertOf(AlertKind::FavouriteFilled, std::string(kCafe1252) + " has 24 players", "Forgotten Hope 2, Giarabub"),
         {std::string(kCafeUtf8) + " has 24 players", "Forgotten Hope 2, Giarabub"},
         {std::string(kCafe1252) + " has 24 players", "Forgotten Hope 2, Giarabub"}},
        {"a name that begins with a dash",
         AlertOf(AlertKind::FriendsPlaying, "--help is playing", "-x"),
         {"--help is playing", "-x"},
         {"--help is playing", "-x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopAlertWords(c.alert, 1252), c.desktop) << c.name;
        EXPECT_EQ(BalloonAlertWords(c.alert, 1252), c.balloon) << c.name;
    }
}

TEST(AlertTime, IsTheHourAndMinuteOfThePlayersClock) {
    for (const std::uint64_t at : {0ULL, 1767222000ULL, 1767222000ULL + 59 * 60}) {
        const std::string text = AlertTimeText(at);
        // The checks below index into the text, so a wrong length has to end the test here.
        ASSERT_EQ(text.size(), 5u) << at;
        EXPECT_EQ(text[2], ':') << at;
        const int hour = std::stoi(text.substr(0, 2));
        const int minute = std::stoi(text.substr(3));
        EXPECT_LT(hour, 24) << at;
        // Summer time moves the clock by whole hours: the zone's own bias moves the minutes.
        TIME_ZONE_INFORMATION zone{};
        GetTimeZoneInformation(&zone);
        // Bias is in minutes, with UTC = local time + Bias. For 1767222000 the UTC minute is 0; a
        // zone with Bias -330 gives 330 % 60 = 30. With Bias 210 the first remainder is -30, as
        // C++ keeps the sign, and adding 60 before the second % turns it into 30.
        const long utcMinute = static_cast<long>((at / 60) % 60);
        EXPECT_EQ(minute, ((utcMinute - zone.Bias) % 60 + 60) % 60) << at;
    }
}

servers::AlertTarget TargetAt(unsigned short port, std::string name) {
    servers::AlertTarget target;
    target.Ip = "10.0.0.7";
    target.Port = port;
    target.ModFolder = "fh2";
    target.ServerName = std::move(name);
    return target;
}

TEST(FillAlertsMenuTest, ListsTheLastReadAndTheRecentAlertsInTheirOrder) {
    servers::AlertSnapshot snapshot;
    snapshot.Friends = {{kJoergUtf8, false, TargetAt(16567, "Kestrel Ridge"), "Forgotten Hope 2 on Kestrel Ridge"},
                        {"Bob", true, TargetAt(16568, ""), "Forgotten Hope 2 on 10.0.0.7:16568"}};
    servers::AlertSnapshot::WatchedFavourite seen;
    seen.Server = {"10.0.0.7", 16567, 29900, 24};
    seen.Target = TargetAt(16567, "Kestrel Ridge");
    seen.Players = 12;
    // Players is left unset: a favourite that was not seen has to reach the menu with the count
    // -1, which cannot be mistaken for an empty server's 0.
    servers::AlertSnapshot::WatchedFavourite unseen;
    unseen.Server = {"10.0.0.7", 16569, 29900, 8};
    unseen.Target = TargetAt(16569, "");
    snapshot.Watched = {seen, unseen};
    std::deque<servers::Alert> recent = {
        AlertOf(servers::AlertKind::FavouriteFilled, std::string(kCafe1252) + " has 24 players", "Giarabub"),
        AlertOf(servers::AlertKind::FriendsPlaying, std::string(kJoergUtf8) + " is playing", "Kestrel Ridge (31/64)")};
    // The newest alert stands first and the menu keeps that order. Three minutes between the two
    // make their hour-and-minute texts differ, so swapped times cannot go unnoticed.
    recent[0].At = 1767222000;
    recent[1].At = 1767222000 - 3 * 60;

    TrayMenuContent content;
    // Filled in beforehand to show that FillAlertsMenu adds to the content it is given and does
    // not reset the rest of it.
    content.RecentServers = {"10.0.0.9:16567"};
    FillAlertsMenu(content, snapshot, recent, 1252);

    struct Case {
        const char* name;
        std::string got;
        std::string expected;
    };
    // The sizes are asserted first because the table below reads the elements by index while it is
    // being built.
    ASSERT_EQ(content.Friends.size(), 2u);
    ASSERT_EQ(content.WatchedFavourites.size(), 2u);
    ASSERT_EQ(content.RecentAlerts.size(), 2u);
    const Case cases[] = {
        {"a friend's name in the code page", content.Friends[0].Name, "J\xF6rg"},
        {"a friend's server", content.Friends[0].Server, "Kestrel Ridge"},
        {"a muted friend still playing", content.Friends[1].Name, "Bob"},
        {"a server without a name", content.Friends[1].Server, "10.0.0.7:16568"},
        {"a favourite seen", content.WatchedFavourites[0].Server, "Kestrel Ridge"},
        {"its count", std::to_string(content.WatchedFavourites[0].Players), "12"},
        {"its threshold", std::to_string(content.WatchedFavourites[0].Threshold), "24"},
        {"a favourite not seen", content.WatchedFavourites[1].Server, "10.0.0.7:16569"},
        {"no count", std::to_string(content.WatchedFavourites[1].Players), "-1"},
        {"the newest alert's time", content.RecentAlerts[0].Time, AlertTimeText(1767222000)},
        {"the newest alert", content.RecentAlerts[0].Text, std::string(kCafe1252) + " has 24 players: Giarabub"},
        {"the one before", content.RecentAlerts[1].Text, "J\xF6rg is playing: Kestrel Ridge (31/64)"},
        {"the one before's time", content.RecentAlerts[1].Time, AlertTimeText(1767222000 - 3 * 60)},
        {"what was there stays", content.RecentServers.at(0), "10.0.0.9:16567"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_NE(content.RecentAlerts[0].Time, content.RecentAlerts[1].Time);
}

}  // namespace

}  // namespace gw::app
