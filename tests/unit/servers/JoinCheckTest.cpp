/*
 * Checks the question put to the player before joining a server whose map or game version does not
 * fit the installed game. The first tests cover the pure steps: reading a release from version
 * text, turning a map name into a folder name, reading a level's name from its description and
 * looking a map up among the levels. JoinQuestion then builds the wording from facts handed to it,
 * and an empty text means that there is nothing to ask. The last two tests use real folders and
 * files: ReadLevels collects the levels, and JoinQuestionFor goes from paths to the finished
 * question.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Version.h"
#include "servers/JoinCheck.h"
#include "support/TestFolder.h"
#include "system/Process.h"

namespace gw::servers {

namespace {

using gw::test::TestFolder;

TEST(ParseGameRelease, TakesMajorAndMinorOfWhatTheServerSays) {
    struct Case {
        const char* text;
        std::optional<GameRelease> release;
    };
    // Major and minor are whole numbers, not a decimal fraction: "1.5" is {1, 5} and "1.50" is {1,
    // 50}, which are different releases. Whatever follows the minor number is ignored, as in "1.2
    // (build 42)". Both numbers must be there, with nothing but blanks in front, and six digits in
    // either one are refused.
    const Case cases[] = {
        {"1.5.3153-802.0", GameRelease{1, 5}},
        {"1.5", GameRelease{1, 5}},
        {"1.41", GameRelease{1, 41}},
        {"1.50", GameRelease{1, 50}},
        {" 1.5.3153-802.0 ", GameRelease{1, 5}},
        {"1.2 (build 42)", GameRelease{1, 2}},
        {"", std::nullopt},
        {"1", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"v1.5", std::nullopt},
        {"1.x", std::nullopt},
        {"123456.1", std::nullopt},
        {"1.123456", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseGameRelease(c.text), c.release) << '"' << c.text << '"';
}

TEST(LevelFolderOf, TakesBlanksAsUnderscoresInLowerCase) {
    struct Case {
        const char* map;
        const char* folder;
    };
    // Outer blanks are dropped before inner ones become underscores; in the other order " Kharkov
    // " would end as "_kharkov_" and match no folder.
    const Case cases[] = {
        {"Dragon Valley", "dragon_valley"},
        {"Strike At Karkand", "strike_at_karkand"},
        {" Kharkov ", "kharkov"},
        {"fallujah_west", "fallujah_west"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelFolderOf(c.map), c.folder) << c.map;
}

TEST(LevelDescName, ReadsTheNameBetweenItsTags) {
    struct Case {
        const char* desc;
        const char* name;
    };
    // The tags match in any letter case, the first name wins, and blanks around it are trimmed. A
    // name tag that is missing or never closed gives an empty name, so a damaged description
    // leaves only the folder name to match.
    const Case cases[] = {
        {"<levelinfo>\r\n\t<name> Fallujah West </name>\r\n\t<size>64</size>\r\n</levelinfo>", "Fallujah West"},
        {"<NAME>Kashan Desert</Name>", "Kashan Desert"},
        {"<name>first</name><name>second</name>", "first"},
        {"<name>never closed", ""},
        {"<size>64</size>", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelDescName(c.desc), c.name) << c.desc;
}

TEST(HasLevel, MatchesTheFolderOrTheLevelsOwnNameLetterCaseIgnored) {
    // The levels differ in how they can be found. "op_barracuda" has no name of its own, so "Op
    // Barracuda" matches through the folder form; "ep_kashan" is found as "Kashan Desert" only by
    // its name, since that map's folder form would be "kashan_desert".
    const std::vector<Level> levels = {{"strike_at_karkand", "Strike at Karkand"},
                                       {"fallujah_west", "Fallujah West"},
                                       {"op_barracuda", ""},
                                       {"ep_kashan", "Kashan Desert"}};
    struct Case {
        const char* map;
        bool has;
    };
    // Either the folder or the name has to match whole: "Karkand" is just a part of one, and "ep
    // kashan desert" mixes the two.
    const Case cases[] = {
        {"Strike At Karkand", true}, {"STRIKE_AT_KARKAND", true}, {"fallujah west", true},
        {"Op Barracuda", true},      {"Kashan Desert", true},     {"kashan desert", true},
        {"Dragon Valley", false},    {"Karkand", false},          {"ep kashan desert", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasLevel(levels, c.map), c.has) << c.map;
    EXPECT_FALSE(HasLevel({}, "Dragon Valley"));
}

TEST(JoinQuestion, NamesWhatTheGameLacksAndAsksNothingWhenAFactIsUnknown) {
    const std::vector<Level> levels = {{"dalian_plant", "Dalian Plant"}, {"kharkov", ""}};
    const FileVersion game15{1, 5, 3153, 0};
    const FileVersion game141{1, 41, 0, 0};
    const std::string exe = "C:\\Games\\Battlefield 2\\bf2.exe";
    const std::string mapQuestion =
        "This server plays \"Dragon Valley\", which your Forgotten Hope 2 does not have (no folder \"dragon_valley\" "
        "in its levels).";
    // The server's version text stands in brackets behind the release read from it. When the text
    // is no more than the release, as with "1.41" below, the brackets are left out.
    const std::string versionQuestion =
        "This server runs Battlefield 2 1.5 (1.5.3153-802.0), which your game cannot join: \"" + exe +
        "\" is version 1.41 (1.41.0.0).";
    struct Case {
        const char* name;
        ServerFacts server;
        std::optional<std::vector<Level>> levels;
        std::optional<FileVersion> version;
        std::string question;
    };
    // A missing list of levels means that they are unknown and asks nothing, while an empty list
    // means that the mod has no level and does ask. The versions are compared by release alone:
    // 1.5.3149 against 1.5.3153 is no difference. A version missing on either side, or one such as
    // "latest" that gives no release, asks nothing. If both map and version are wrong, the map
    // comes first and "Join anyway?" stands once at the end.
    const Case cases[] = {
        {"a map the mod lacks", {"Dragon Valley", ""}, levels, game15, mapQuestion + " Join anyway?"},
        {"a map the mod has", {"Dalian Plant", "1.5.3153-802.0"}, levels, game15, ""},
        {"a map by the folder alone", {"Kharkov", ""}, levels, game15, ""},
        {"a mod without levels", {"Dragon Valley", ""}, std::nullopt, game15, ""},
        {"a mod whose levels are empty",
         {"Dragon Valley", ""},
         std::vector<Level>{},
         game15,
         mapQuestion + " Join anyway?"},
        {"no map said", {"", "1.5"}, levels, game15, ""},
        {"an older game", {"Kharkov", "1.5.3153-802.0"}, levels, game141, versionQuestion + " Join anyway?"},
        {"a version said as the release",
         {"", "1.41"},
         levels,
         game15,
         "This server runs Battlefield 2 1.41, which your game cannot join: \"" + exe +
             "\" is version 1.5 (1.5.3153.0). Join anyway?"},
        {"another build of the release", {"", "1.5.3149-793.0"}, levels, game15, ""},
        {"a game that says no version", {"", "1.5.3153-802.0"}, levels, std::nullopt, ""},
        {"a version of no known form", {"", "latest"}, levels, game141, ""},
        {"both",
         {"Dragon Valley", "1.5.3153-802.0"},
         levels,
         game141,
         mapQuestion + " " + versionQuestion + " Join anyway?"},
    };
    for (const Case& c : cases) {
        const PlayerFacts player{
            .ModTitle = "Forgotten Hope 2", .Levels = c.levels, .Program = exe, .ProgramVersion = c.version};
        EXPECT_EQ(JoinQuestion(c.server, player), c.question) << c.name;
    }
}

TEST(ReadLevels, ListsTheLevelFoldersWithTheirOwnNames) {
    TestFolder mod;
    mod.WriteFile("levels\\fallujah_west\\info\\fallujah_west.desc",
                  "<levelinfo>\r\n  <name> Fallujah West </name>\r\n</levelinfo>");
    mod.MakeFolder("levels\\kharkov");  // no .desc
    // A .desc far beyond any real one: its name is read from its start, the rest ignored.
    mod.WriteFile("levels\\huge\\info\\huge.desc", "<name>Huge</name>" + std::string(MaxLevelDescBytes * 2, ' '));
    mod.WriteFile("levels\\readme.txt", "not a level");
    std::optional<std::vector<Level>> levels = ReadLevels(mod.Path());
    // Stops the test here if there is no list, because the next lines dereference it.
    ASSERT_TRUE(levels);
    // The order in which a folder's entries are listed is not part of what is tested, so both
    // sides are compared sorted by folder. The text file beside the level folders must not turn
    // up.
    std::sort(levels->begin(), levels->end(), [](const Level& a, const Level& b) { return a.Folder < b.Folder; });
    const std::vector<Level> expected = {{"fallujah_west", "Fallujah West"}, {"huge", "Huge"}, {"kharkov", ""}};
    EXPECT_EQ(*levels, expected);

    TestFolder withoutLevels;
    withoutLevels.WriteFile("mod.desc", "<title>x</title>");
    // No levels folder at all gives no list instead of an empty one; JoinQuestion relies on that
    // difference to stay silent.
    EXPECT_EQ(ReadLevels(withoutLevels.Path()), std::nullopt);
}

TEST(JoinQuestionFor, ReadsTheModsLevelsAndTheProgramsVersion) {
    TestFolder mod;
    mod.MakeFolder("levels\\kharkov");
    TestFolder other;
    const std::string plainFile = other.WriteFile("bf2.exe", "no program");
    // This test's own program carries the launcher's version resource.
    const std::string versioned = gw::ExePath();
    const std::string release = std::to_string(GATEWRIGHT_VERSION_MAJOR) + "." +
                                std::to_string(GATEWRIGHT_VERSION_MINOR);
    // One above the program's own minor number, so that it stays a different release whatever
    // version is being built.
    const std::string otherRelease = std::to_string(GATEWRIGHT_VERSION_MAJOR) + "." +
                                     std::to_string(GATEWRIGHT_VERSION_MINOR + 1);
    struct Case {
        const char* name;
        ServerFacts server;
        std::string program;
        bool asks;
    };
    // The program's version counts as unknown if the file carries none or does not exist. Both
    // such cases name the other release and still expect no question.
    const Case cases[] = {
        {"the map is there, the version the game's", {"Kharkov", release + ".0"}, versioned, false},
        {"a map the mod lacks", {"Dragon Valley", ""}, versioned, true},
        {"another version", {"Kharkov", otherRelease}, versioned, true},
        {"a program without a version", {"Kharkov", otherRelease}, plainFile, false},
        {"a program that is not there", {"", otherRelease}, other.Path() + "\\missing.exe", false},
    };
    for (const Case& c : cases) {
        const std::string question = JoinQuestionFor(c.server, mod.Path(), "Mod", c.program);
        EXPECT_EQ(!question.empty(), c.asks) << c.name << ": " << question;
        // Leaves out the case that asks about the map alone: its server says no version, so the
        // question has no sentence about the program to look for.
        if (c.asks && !c.server.GameVersion.empty()) {
            EXPECT_NE(question.find("\"" + versioned + "\" is version " + release + " (" +
                                    std::string(GATEWRIGHT_VERSION_TEXT) + ")"),
                      std::string::npos)
                << c.name << ": " << question;
        }
    }
}

}  // namespace

}  // namespace gw::servers
