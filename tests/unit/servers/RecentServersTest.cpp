/*
 * Checks the list of recently played servers kept in the [Recent] section of a settings file. The
 * functions that read and write one line, decide what may be kept, put a join first and pick the
 * latest of a mod are tested on plain values. RecentServers is then run on real files in a test
 * folder, where Read gives the newest first and Remember, Remove and Clear rewrite the section.
 * Throughout, a server is known by its address and game port together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "servers/RecentServers.h"
#include "support/TestFolder.h"

namespace gw::servers {

namespace {

// Opened in binary so that "\r\n" reaches the comparison as it stands in the file; a text stream
// on Windows would turn it into "\n".
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The query port comes last here, unlike in RecentServer itself, so that a case can leave it out.
// The expected lines rely on the default being 29900.
RecentServer Server(const std::string& ip, unsigned short port, const std::string& mod, std::int64_t at,
                    unsigned short queryPort = DefaultQueryPort) {
    return RecentServer{ip, port, queryPort, mod, at};
}

TEST(RecentServers, ParseTheLinesTheLauncherWritesAndSkipOthers) {
    struct Case {
        const char* Line;
        std::optional<RecentServer> Expected;
    };
    // A line holds a key, the address with its game port, and then the query port, the folder and
    // the time. The folder is all that lies between the first comma and the last, so
    // "29900,my,mod,99" gives "my,mod" and 99. One field that does not fit drops the whole line.
    const Case cases[] = {
        {"1=1.2.3.4:16567=29900,fh2,1767558840", Server("1.2.3.4", 16567, "fh2", 1767558840)},
        {"7=10.0.0.5:16000=29910,pr,5", Server("10.0.0.5", 16000, "pr", 5, 29910)},
        // Any key: a hand may number them otherwise.
        {"x=1.2.3.4:16567=29900,bf2,12", Server("1.2.3.4", 16567, "bf2", 12)},
        // A folder may hold commas: the time is after the last one.
        {"1=1.2.3.4:16567=29900,my,mod,99", Server("1.2.3.4", 16567, "my,mod", 99)},
        {"1=1.2.3.4:16567=29900,fh2", std::nullopt},                       // no time
        {"1=1.2.3.4:16567=29900,,99", std::nullopt},                       // no folder
        {"1=1.2.3.4:16567=29900,fh2,0", std::nullopt},                     // no time of a join
        {"1=1.2.3.4:16567=29900,fh2,-5", std::nullopt},                    // nor a negative one
        {"1=1.2.3.4:16567=29900,fh2,12x", std::nullopt},                   // not a number
        {"1=1.2.3.4:16567=29900,fh2,99999999999999999999", std::nullopt},  // beyond 64 bits
        {"1=1.2.3.4:16567=0,fh2,99", std::nullopt},                        // no query port
        {"1=1.2.3.4:16567=70000,fh2,99", std::nullopt},                    // not a port
        {"1=1.2.3.4:0=29900,fh2,99", std::nullopt},                        // no game port
        {"1=1.2.3.4:016567=29900,fh2,99", std::nullopt},                   // not as the launcher writes it
        {"1=host.example:16567=29900,fh2,99", std::nullopt},               // a name, not an address
        {"1=1.2.3:16567=29900,fh2,99", std::nullopt},
        {"1=1.2.3.4=29900,fh2,99", std::nullopt},  // no port
        {"1=1.2.3.4:16567", std::nullopt},         // the favourites' key alone
        {"1.2.3.4:16567=29900", std::nullopt},     // a favourite's line
        {"", std::nullopt},
        {"; a comment", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRecentLine(c.Line), c.Expected) << c.Line;
}

TEST(RecentServers, LinesReadBackAsWritten) {
    // The second server takes the edges: both ports at 65535, the highest there is, a comma in the
    // folder, and 1, the smallest time that is accepted.
    const RecentServer servers[] = {Server("1.2.3.4", 16567, "fh2", 1767558840, 29901),
                                    Server("255.255.255.1", 65535, "my,mod", 1, 65535)};
    // RecentLineValue gives only what follows the key, so a key has to be put in front before the
    // line can be parsed.
    for (const RecentServer& server : servers)
        EXPECT_EQ(ParseRecentLine("3=" + RecentLineValue(server)), server) << RecentLineValue(server);
    // The round trip alone would still pass if writer and parser changed together, and files
    // already written would no longer be read; this pins the text itself.
    EXPECT_EQ(RecentLineValue(servers[0]), "1.2.3.4:16567=29901,fh2,1767558840");
}

TEST(RecentServers, KeepOnlyWhatReadsBack) {
    struct Case {
        RecentServer Server;
        bool Kept;
    };
    // Whatever would not come back the same from its line is refused: a folder that is empty, has
    // blanks at its ends or holds an equals sign or a line break, a port, query port or time of 0,
    // and a host name in place of an address.
    const Case cases[] = {
        {Server("1.2.3.4", 16567, "fh2", 9), true},      {Server("1.2.3.4", 16567, "", 9), false},
        {Server("1.2.3.4", 16567, " fh2", 9), false},  // the system trims the line's ends
        {Server("1.2.3.4", 16567, "fh2 ", 9), false},    {Server("1.2.3.4", 16567, "a=b", 9), false},
        {Server("1.2.3.4", 16567, "a\nb", 9), false},    {Server("1.2.3.4", 0, "fh2", 9), false},
        {Server("1.2.3.4", 16567, "fh2", 0), false},     {Server("1.2.3.4", 16567, "fh2", 9, 0), false},
        {Server("example.com", 16567, "fh2", 9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanBeKeptAsRecent(c.Server), c.Kept) << "\"" << c.Server.ModFolder << "\" " << c.Server.Ip << ":"
                                                       << c.Server.Port << " at " << c.Server.PlayedAt;
}

TEST(RecentServers, AJoinComesFirstOnceAndTheListIsCapped) {
    std::vector<RecentServer> full;
    for (int i = 0; i < static_cast<int>(MaxRecentServers); ++i)
        full.push_back(Server("10.0.0." + std::to_string(i + 1), 16567, "fh2", 1000 - i));
    struct Case {
        const char* Name;
        std::vector<RecentServer> Before;
        RecentServer Joined;
        std::vector<std::string> Expected;  // the addresses, in order
    };
    const RecentServer again = Server("10.0.0.5", 16567, "fh2", 2000);
    std::vector<std::string> againOrder = {"10.0.0.5:16567"};
    std::vector<std::string> newOrder = {"9.9.9.9:16567"};
    for (int i = 0; i < static_cast<int>(MaxRecentServers); ++i) {
        if (i != 4) againOrder.push_back("10.0.0." + std::to_string(i + 1) + ":16567");
        // The new server takes one of the MaxRecentServers places, so the last of the old ones has
        // to go.
        if (i < static_cast<int>(MaxRecentServers) - 1)
            newOrder.push_back("10.0.0." + std::to_string(i + 1) + ":16567");
    }
    const Case cases[] = {
        {"into an empty list", {}, Server("1.2.3.4", 16567, "fh2", 5), {"1.2.3.4:16567"}},
        {"before the others",
         {Server("1.1.1.1", 16567, "fh2", 4)},
         Server("1.2.3.4", 16567, "fh2", 5),
         {"1.2.3.4:16567", "1.1.1.1:16567"}},
        {"another port of the same host is another server",
         {Server("1.2.3.4", 16567, "fh2", 4)},
         Server("1.2.3.4", 16568, "fh2", 5),
         {"1.2.3.4:16568", "1.2.3.4:16567"}},
        {"the same server joined again moves up", full, again, againOrder},
        {"a new one pushes the oldest out", full, Server("9.9.9.9", 16567, "fh2", 2000), newOrder},
    };
    for (const Case& c : cases) {
        const std::vector<RecentServer> after = WithJoin(c.Before, c.Joined);
        std::vector<std::string> addresses;
        for (const RecentServer& server : after) addresses.push_back(AddressText(server.Ip, server.Port));
        EXPECT_EQ(addresses, c.Expected) << c.Name;
        // Asserted, since front() of an empty vector is undefined.
        ASSERT_FALSE(after.empty()) << c.Name;
        EXPECT_EQ(after.front(), c.Joined) << c.Name;
    }
}

TEST(RecentServers, TheLatestOfAModOrOfAll) {
    // Newest first, with six servers of fh2 in either letter case, so that asking for 5 must leave
    // out the oldest, 1.0.0.7. An empty mod stands for all mods.
    const std::vector<RecentServer> recent = {
        Server("1.0.0.1", 1, "fh2", 90), Server("1.0.0.2", 1, "pr", 80),  Server("1.0.0.3", 1, "FH2", 70),
        Server("1.0.0.4", 1, "fh2", 60), Server("1.0.0.5", 1, "fh2", 50), Server("1.0.0.6", 1, "fh2", 40),
        Server("1.0.0.7", 1, "fh2", 30),
    };
    struct Case {
        const char* Mod;
        std::size_t Count;
        std::vector<std::string> Expected;  // the IPs, in order
    };
    const Case cases[] = {
        {"fh2", 5, {"1.0.0.1", "1.0.0.3", "1.0.0.4", "1.0.0.5", "1.0.0.6"}},  // the folder's case ignored
        {"pr", 5, {"1.0.0.2"}},
        {"xpack", 5, {}},
        {"", 5, {"1.0.0.1", "1.0.0.2", "1.0.0.3", "1.0.0.4", "1.0.0.5"}},
        {"fh2", 2, {"1.0.0.1", "1.0.0.3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ips;
        for (const RecentServer& server : LatestRecent(recent, c.Mod, c.Count)) ips.push_back(server.Ip);
        EXPECT_EQ(ips, c.Expected) << "\"" << c.Mod << "\", " << c.Count;
    }
}

TEST(RecentServers, ReadHandWrittenSectionsInOrderOfTheirTimes) {
    struct Case {
        const char* Name;
        std::string Section;
        std::vector<std::string> Expected;  // the addresses, in order
    };
    std::string many;
    // The times rise from 101 to 125 with the line numbers, so the file holds the oldest first and
    // the order must come from the times.
    for (int i = 1; i <= 25; ++i)
        many += std::to_string(i) + "=10.0.0." + std::to_string(i) + ":16567=29900,fh2," + std::to_string(100 + i) +
                "\r\n";
    std::vector<std::string> newestTwenty;
    // Of the 25 servers, numbers 25 down to 6 are left. This case rests on the list keeping 20.
    for (int i = 25; i > 5; --i) newestTwenty.push_back("10.0.0." + std::to_string(i) + ":16567");
    const Case cases[] = {
        {"as written", "1=1.1.1.1:1=2,fh2,30\r\n2=2.2.2.2:1=2,fh2,20\r\n", {"1.1.1.1:1", "2.2.2.2:1"}},
        {"out of order", "1=1.1.1.1:1=2,fh2,20\r\n2=2.2.2.2:1=2,fh2,30\r\n", {"2.2.2.2:1", "1.1.1.1:1"}},
        {"blanks around the key's equals sign", "  1 = 1.1.1.1:1=2,fh2,20  \r\n", {"1.1.1.1:1"}},
        {"broken lines are passed over",
         "1=1.1.1.1:1=2,fh2,20\r\nrubbish\r\n2=nowhere:1=2,fh2,30\r\n; note\r\n3=3.3.3.3:1=2,fh2\r\n",
         {"1.1.1.1:1"}},
        {"a server twice counts once, its newest line",
         "1=1.1.1.1:1=2,fh2,20\r\n2=2.2.2.2:1=2,fh2,25\r\n3=1.1.1.1:1=2,pr,30\r\n",
         {"1.1.1.1:1", "2.2.2.2:1"}},
        {"more than the list keeps", many, newestTwenty},
        {"an empty section", "", {}},
    };
    for (const Case& c : cases) {
        gw::test::TestFolder folder;
        const std::string path = folder.WriteFile("settings.ini", "[Recent]\r\n" + c.Section + "[Other]\r\nKey=1\r\n");
        std::vector<std::string> addresses;
        for (const RecentServer& server : RecentServers(gw::IniFile(path)).Read())
            addresses.push_back(AddressText(server.Ip, server.Port));
        EXPECT_EQ(addresses, c.Expected) << c.Name;
    }
    gw::test::TestFolder folder;
    // Here the newer line comes first in the file, the other way round from the case above. The
    // whole entry is compared, so the mod, the query port 2 and the time must all come from the
    // line with 30.
    const std::string path = folder.WriteFile("settings.ini",
                                              "[Recent]\r\n3=1.1.1.1:1=2,pr,30\r\n1=1.1.1.1:1=2,fh2,20\r\n");
    EXPECT_EQ(RecentServers(gw::IniFile(path)).Read(), std::vector<RecentServer>{Server("1.1.1.1", 1, "pr", 30, 2)});
}

TEST(RecentServers, RememberRemoveAndClearWriteTheSectionWhole) {
    gw::test::TestFolder folder;
    // The sections before and after [Recent] are there to show that rewriting it leaves its
    // neighbours as they were.
    const std::string path = folder.WriteFile(
        "settings.ini",
        "[Servers]\r\nShowPlayers=1\r\n[Recent]\r\n1=2.2.2.2:16567=29901,pr,100\r\n; mine\r\n"
        "[Favourites]\r\n2.2.2.2:16567=29901\r\n");
    RecentServers recent{gw::IniFile(path)};
    recent.Remember(Server("1.2.3.4", 16567, "fh2", 200));
    // The lines are numbered afresh from 1, so the server that had key 1 now has key 2. The
    // comment inside the section is lost, because only the servers are written back.
    EXPECT_EQ(ReadAll(path),
              "[Servers]\r\nShowPlayers=1\r\n[Recent]\r\n1=1.2.3.4:16567=29900,fh2,200\r\n"
              "2=2.2.2.2:16567=29901,pr,100\r\n[Favourites]\r\n2.2.2.2:16567=29901\r\n");
    // Already in the file with the time 100: it must move to the front with its new time and not
    // be listed twice.
    recent.Remember(Server("2.2.2.2", 16567, "pr", 300, 29901));
    recent.Remember(Server("3.3.3.3", 16567, " cannot be kept", 400));  // leaves the file alone
    EXPECT_EQ(recent.Read(), (std::vector<RecentServer>{Server("2.2.2.2", 16567, "pr", 300, 29901),
                                                        Server("1.2.3.4", 16567, "fh2", 200)}));
    recent.Remove("9.9.9.9", 16567);  // not there
    recent.Remove("2.2.2.2", 16567);
    EXPECT_EQ(recent.Read(), std::vector<RecentServer>{Server("1.2.3.4", 16567, "fh2", 200)});
    recent.Clear();
    EXPECT_TRUE(recent.Read().empty());
    // Clear leaves the section's heading in place. The favourite with the same address as the
    // server removed above is untouched, since it belongs to another section.
    EXPECT_EQ(ReadAll(path), "[Servers]\r\nShowPlayers=1\r\n[Recent]\r\n[Favourites]\r\n2.2.2.2:16567=29901\r\n");
}

}  // namespace

}  // namespace gw::servers
