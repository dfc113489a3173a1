/*
 * Checks how Favourites keeps game servers as "address:port=query port" lines in one section of an
 * ini file. The tests write a small file into a temporary folder of their own, change it through
 * Add, Remove and Watch, and compare what Read returns; several also compare the file's exact
 * bytes. Address and port together identify a server, while the query port and the watch count are
 * data hanging on that key. A watch count has a line of its own beginning with "Watch", but one
 * written by hand after the query port is read as well. ParseWatchCount, which reads a typed
 * count, is tested at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "servers/Address.h"
#include "servers/Favourites.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using servers::Favourite;

// Binary mode keeps "\r\n" as two bytes. In text mode Windows would turn it into "\n", and the
// comparisons with exact file contents would fail. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Favourites, AddsReadsAndRemovesLinesOfTheirOwnSection) {
    gw::test::TestFolder folder;
    const std::string path = folder.WriteFile("settings.ini", "[Favourites]\r\n2.2.2.2:16567=29901\r\n");
    servers::Favourites favourites{gw::IniFile(path)};
    favourites.Add({"1.2.3.4", 16567, 29900});
    favourites.Add({"5.6.7.8", 16000, 0});  // query port unknown: the game's usual
    // The order is part of the check: the line already in the file comes first, then the added
    // ones as they were added. The server added with query port 0 comes back with 29900.
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{
                                     {"2.2.2.2", 16567, 29901}, {"1.2.3.4", 16567, 29900}, {"5.6.7.8", 16000, 29900}}));
    EXPECT_TRUE(favourites.Contains("1.2.3.4", 16567));
    EXPECT_FALSE(favourites.Contains("1.2.3.4", 16568));

    favourites.Add({"1.2.3.4", 16567, 30000});  // again: the new query port
    favourites.Remove("2.2.2.2", 16567);
    favourites.Remove("9.9.9.9", 1);  // not there: nothing happens
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"1.2.3.4", 16567, 30000}, {"5.6.7.8", 16000, 29900}}));
    // The bytes show what Read alone could not: the query port given as 0 was stored as 29900, and
    // removing a server took its whole line out.
    EXPECT_EQ(ReadAll(path), "[Favourites]\r\n1.2.3.4:16567=30000\r\n5.6.7.8:16000=29900\r\n");
}

TEST(Favourites, LeaveTheSettingsAsTheyAre) {
    gw::test::TestFolder folder;
    const std::string path = folder.Path() + "\\settings.ini";
    settings::Settings settings(path);
    settings.Values.CustomCmd = "+multi 1";
    settings.Values.UseCustomCmd = true;
    settings.Save();
    settings.WriteGameDir("C:\\Games\\BF2");
    // Taken after both Save and WriteGameDir, so that the snapshot holds the values and the game
    // folder; any later difference comes from the favourites.
    const std::string before = ReadAll(path);

    // Works on the settings' own ini file, so that a favourite written carelessly would show up as
    // a changed setting.
    servers::Favourites favourites{settings.Ini};
    favourites.Add({"1.2.3.4", 16567, 29900});
    favourites.Remove("1.2.3.4", 16567);
    // Adding and then removing the sole favourite leaves the new section's heading behind, at the
    // end of the file, and nothing else.
    EXPECT_EQ(ReadAll(path), before + "[Favourites]\r\n");

    // A second Settings object has to get its values from the file; the first one would still hold
    // them in memory.
    settings::Settings reread(path);
    reread.Load();
    EXPECT_EQ(reread.Values, settings.Values);
    EXPECT_EQ(reread.ReadGameDir(), "C:\\Games\\BF2");
}

TEST(Favourites, SkipLinesThatNameNoServer) {
    gw::test::TestFolder folder;
    const std::string path = folder.WriteFile("settings.ini",
                                              "[Favourites]\r\n"
                                              "1.2.3.4:16567=29900\r\n"
                                              "bf2.example.org:16567=29900\r\n"
                                              "1.2.3.4=29900\r\n"
                                              "1.2.3.4:0=29900\r\n"
                                              "1.2.3.4:080=29900\r\n"
                                              "1.2.3.999:1=29900\r\n"
                                              "5.6.7.8:1=not a port\r\n"
                                              "5.6.7.8:2=\r\n"
                                              "5.6.7.8:3=70000\r\n"
                                              "  6.6.6.6:1 = 29901 \r\n"
                                              "7.7.7.7:1=\"29902\"\r\n"
                                              ";8.8.8.8:1=29900\r\n"
                                              "1.2.3.4:16567=30000\r\n"
                                              "[Other]\r\n"
                                              "9.9.9.9:1=29900\r\n");
    servers::Favourites favourites{gw::IniFile(path)};
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"1.2.3.4", 16567, 29900},
                                                         {"5.6.7.8", 1, 29900},
                                                         {"5.6.7.8", 2, 29900},
                                                         {"5.6.7.8", 3, 29900},
                                                         {"6.6.6.6", 1, 29901},
                                                         {"7.7.7.7", 1, 29902}}));
    // Add refuses the kinds of server whose lines Read would skip; otherwise a favourite could be
    // stored and then never appear in the list.
    EXPECT_THROW(favourites.Add({"bf2.example.org", 16567, 29900}), gw::Error);
    EXPECT_THROW(favourites.Add({"1.2.3.4", 0, 29900}), gw::Error);
}

TEST(Favourites, ReadMoreThanOneBufferOfKeyNames) {
    gw::test::TestFolder folder;
    std::string lines = "[Favourites]\r\n";
    std::vector<Favourite> expected;
    for (int i = 0; i < 400; ++i) {
        Favourite favourite{"10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1), 16567, 29900};
        lines += favourite.Ip + ":16567=29900\r\n";
        expected.push_back(favourite);
    }
    servers::Favourites favourites{gw::IniFile(folder.WriteFile("settings.ini", lines))};
    EXPECT_EQ(favourites.Read(), expected);
}

TEST(Favourites, ReadAHandWrittenSectionOfFiftyThousandLinesAtOnce) {
    // 25,000 servers, each written twice; the first line of each counts.
    gw::test::TestFolder folder;
    std::string lines = "[Favourites]\r\n";
    std::vector<Favourite> expected;
    for (int i = 0; i < 50000; ++i) {
        const int server = i % 25000;
        Favourite favourite{"10." + std::to_string(server / 62500) + "." + std::to_string(server / 250 % 250) + "." +
                                std::to_string(server % 250 + 1),
                            16567, static_cast<unsigned short>(20000 + i / 25000)};
        lines += favourite.Ip + ":16567=" + std::to_string(favourite.QueryPort) + "\r\n";
        if (i < 25000) expected.push_back(favourite);
    }
    // A section behind the long one shows that its end is found and that "Key=1" does not slip in.
    lines += "[Other]\r\nKey=1\r\n";
    servers::Favourites favourites{gw::IniFile(folder.WriteFile("settings.ini", lines))};
    // The file is already written here, so the time covers Read alone. A steady clock does not
    // jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Favourite> read = favourites.Read();
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(read, expected);
    // A search for repeats that compared each server with those before it would need over 300
    // million comparisons for the 25,000 distinct ones alone. Keep the lookup cheap when changing
    // Read.
    EXPECT_LT(spent, 1000) << "the window's thread waits for this";
}

TEST(Favourites, WatchAServerOnALineAnOlderReaderSkips) {
    gw::test::TestFolder folder;
    const std::string path = folder.WriteFile("settings.ini", "[Favourites]\r\n1.2.3.4:16567=29901\r\n");
    servers::Favourites favourites{gw::IniFile(path)};
    favourites.Add({"5.6.7.8", 16000, 29900});
    favourites.Watch("1.2.3.4", 16567, 24);
    // The fourth value is the watch count, and 0 stands for no watch. The "Watch" line adds no
    // third server to the list.
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"1.2.3.4", 16567, 29901, 24}, {"5.6.7.8", 16000, 29900, 0}}));
    EXPECT_EQ(ReadAll(path),
              "[Favourites]\r\n1.2.3.4:16567=29901\r\n5.6.7.8:16000=29900\r\nWatch 1.2.3.4:16567=24\r\n");

    // What a launcher that knows no watching reads: the server's own key, through the
    // system, is the query port alone, and the watch's key names no address.
    gw::IniFile ini(path);
    EXPECT_EQ(ParsePort(ini.ReadString("Favourites", "1.2.3.4:16567", "")), std::optional<unsigned short>(29901));
    for (const std::string& line : ini.ReadSection("Favourites")) {
        const std::string key = line.substr(0, line.find('='));
        if (key.starts_with("Watch")) {
            EXPECT_FALSE(IsDottedIpv4(key.substr(0, key.rfind(':')))) << line;
        }
    }

    // The count in the server's own line would be no port to such a launcher.
    const std::string ownLine = folder.WriteFile("own.ini", "[Favourites]\r\n1.2.3.4:16567=29901,24\r\n");
    EXPECT_EQ(gw::IniFile(ownLine).ReadString("Favourites", "1.2.3.4:16567", ""), "29901,24");
    EXPECT_EQ(ParsePort(gw::IniFile(ownLine).ReadString("Favourites", "1.2.3.4:16567", "")), std::nullopt);

    favourites.Add({"1.2.3.4", 16567, 30000});  // a new query port keeps the watch
    favourites.Watch("5.6.7.8", 16000, 128);
    EXPECT_EQ(favourites.Read(),
              (std::vector<Favourite>{{"1.2.3.4", 16567, 30000, 24}, {"5.6.7.8", 16000, 29900, 128}}));
    favourites.Watch("5.6.7.8", 16000, 0);  // stops
    favourites.Remove("1.2.3.4", 16567);    // takes its watch along
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"5.6.7.8", 16000, 29900, 0}}));
    EXPECT_EQ(ReadAll(path), "[Favourites]\r\n5.6.7.8:16000=29900\r\n");

    // The bounds are 0 and 128: 128 was accepted above, while 129 and -1 throw, as does a host
    // name. The Read that follows proves that a refused call leaves the stored watch alone.
    EXPECT_THROW(favourites.Watch("5.6.7.8", 16000, 129), gw::Error);
    EXPECT_THROW(favourites.Watch("5.6.7.8", 16000, -1), gw::Error);
    EXPECT_THROW(favourites.Watch("bf2.example.org", 16000, 5), gw::Error);
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"5.6.7.8", 16000, 29900, 0}}));
}

TEST(Favourites, ReadWatchesWrittenByHand) {
    struct Case {
        const char* Name;
        const char* Lines;
        unsigned short QueryPort;
        int WatchAt;
    };
    // A count in a "Watch" line outranks one after the comma, wherever the line stands, and the
    // first of several such lines counts. A count that is not a number from 1 to 128 means no
    // watch, but the query port beside it is still used: "29901,129" gives 29901 and 0. The
    // reverse holds too, as ",24" keeps the watch and falls back to DefaultQueryPort.
    const Case cases[] = {
        {"in the server's own line", "1.2.3.4:1=29901,24", 29901, 24},
        {"blanks around the comma", "1.2.3.4:1=29901 , 24", 29901, 24},
        {"quoted", "1.2.3.4:1=\"29901,24\"", 29901, 24},
        {"the most", "1.2.3.4:1=29901,128", 29901, 128},
        {"too many", "1.2.3.4:1=29901,129", 29901, 0},
        {"none", "1.2.3.4:1=29901,0", 29901, 0},
        {"no number", "1.2.3.4:1=29901,many", 29901, 0},
        {"no query port", "1.2.3.4:1=,24", DefaultQueryPort, 24},
        {"a line of its own", "1.2.3.4:1=29901\r\nWatch 1.2.3.4:1=7", 29901, 7},
        {"a line of its own first", "Watch 1.2.3.4:1=7\r\n1.2.3.4:1=29901", 29901, 7},
        {"the line of its own wins", "1.2.3.4:1=29901,24\r\nWatch 1.2.3.4:1=7", 29901, 7},
        {"the first line of its own counts", "1.2.3.4:1=29901\r\nWatch 1.2.3.4:1=7\r\nWatch 1.2.3.4:1=9", 29901, 7},
        {"a broken line of its own", "1.2.3.4:1=29901\r\nWatch 1.2.3.4:1=-7", 29901, 0},
        {"another server's", "1.2.3.4:1=29901\r\nWatch 1.2.3.4:2=7", 29901, 0},
    };
    for (const Case& c : cases) {
        gw::test::TestFolder folder;
        servers::Favourites favourites{
            gw::IniFile(folder.WriteFile("settings.ini", std::string("[Favourites]\r\n") + c.Lines + "\r\n"))};
        // Expects exactly one server in each case, so a "Watch" line that was taken for a server
        // would fail here too.
        EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"1.2.3.4", 1, c.QueryPort, c.WatchAt}})) << c.Name;
    }
}

TEST(Favourites, StopAWatchWrittenByHandInTheServersLine) {
    gw::test::TestFolder folder;
    const std::string path = folder.WriteFile("settings.ini", "[Favourites]\r\n1.2.3.4:1=29901,24\r\n");
    servers::Favourites favourites{gw::IniFile(path)};
    // Removing a "Watch" line would not be enough, as there is none: the count sits behind the
    // comma and would be read again. The server's own line has to be rewritten from "29901,24" to
    // "29901".
    favourites.Watch("1.2.3.4", 1, 0);
    EXPECT_EQ(favourites.Read(), (std::vector<Favourite>{{"1.2.3.4", 1, 29901, 0}}));
    EXPECT_EQ(ReadAll(path), "[Favourites]\r\n1.2.3.4:1=29901\r\n");
}

TEST(Favourites, SayWhenTheFileCannotBeWritten) {
    gw::test::TestFolder folder;
    // A folder of that name makes writing fail without touching access rights. Add must report
    // this by throwing, whereas Read treats the place as an empty list.
    servers::Favourites favourites{gw::IniFile(folder.MakeFolder("settings.ini"))};  // a folder in the file's place
    EXPECT_THROW(favourites.Add({"1.2.3.4", 16567, 29900}), gw::Error);
    EXPECT_TRUE(favourites.Read().empty());
}

TEST(ParseWatchCount, TakesAWholeNumberWithinItsBounds) {
    struct Case {
        const char* Typed;
        std::optional<int> Count;
    };
    // Blanks and tabs around the number and leading zeros are accepted, so "007" is 7; signs,
    // inner blanks, letters and exponents are not. Zero is refused here although Watch takes 0 to
    // stop a watch, so a caller cannot get "stop" from typed text.
    const Case cases[] = {
        {"24", 24},
        {"1", 1},
        {"128", 128},
        {" 7\t", 7},
        {"007", 7},
        {"0", std::nullopt},
        {"129", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"2 4", std::nullopt},
        {"12a", std::nullopt},
        {"99999", std::nullopt},
        {"1e2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWatchCount(c.Typed, 128), c.Count) << '"' << c.Typed << '"';
    EXPECT_EQ(ParseWatchCount("64", 32), std::nullopt) << "the bound is the caller's";
}

}  // namespace

}  // namespace gw::servers
