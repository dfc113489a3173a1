#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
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
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << "[Servers]\r\n" << c.lines << "[Friends]\r\nAlertSeconds=30\r\n";
        }
        EXPECT_EQ(AlertPeriodSetting(gw::IniFile(path)), c.period) << c.name;
    }
}

// Texts in UTF-8 and in code page 1252, byte by byte.
constexpr const char* kJoergUtf8 = "J\xC3\xB6rg";
constexpr const char* kCafe1252 = "Caf\xE9";
constexpr const char* kCafeUtf8 = "Caf\xC3\xA9";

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
        ASSERT_EQ(text.size(), 5u) << at;
        EXPECT_EQ(text[2], ':') << at;
        const int hour = std::stoi(text.substr(0, 2));
        const int minute = std::stoi(text.substr(3));
        EXPECT_LT(hour, 24) << at;
        // Summer time moves the clock by whole hours: the zone's own bias moves the minutes.
        TIME_ZONE_INFORMATION zone{};
        GetTimeZoneInformation(&zone);
        const long utcMinute = static_cast<long>((at / 60) % 60);
        EXPECT_EQ(minute, ((utcMinute - zone.Bias) % 60 + 60) % 60) << at;
    }
}

}  // namespace

}  // namespace gw::app
