/*
 * Pins the command made for starting the game: program, parameter string and start folder, from a
 * mod, a game folder and the settings. One table compares whole commands, a loop ties each
 * resolution index to its size, and two tests cover refusals. There BuildGameCommand must throw
 * gw::Error with the very text that ModFolderProblem or OwnPathProblem gives for the same input.
 * The tests look only at the returned command, and each builds its own settings value, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "launch/GameCommand.h"
#include "system/Error.h"

namespace gw::launch {

namespace {

using launch::BuildGameCommand;
using launch::GameCommand;

// The settings of the usual example: windowed at 1024x768, movies skipped, no account.
settings::SettingsValues Windowed1024() { return {.Fullscreen = false, .Resolution = 2, .SkipMovies = true}; }

// One row holds the inputs and the expected program and parameters. The rows fill it by position,
// so a member moved or inserted here silently shifts them. gameDir is both an input and the start
// folder expected back.
struct Case {
    const char* name;
    settings::SettingsValues settings;
    const char* folder;
    const char* gameDir;
    const char* executable;
    const char* parameters;
};

// The parameters have a fixed order: menu and mod path, window switches, the switch for skipped
// movies, account, then custom text last. Custom text follows one blank and is otherwise kept as
// typed: " +x 1 " after the password "pass word" gives two blanks before +x and one at the end.
TEST(BuildGameCommand, BuildsExecutableParametersAndFolderFromTheSettings) {
    // Settings a row does not name keep their defaults, so nearly every row also relies on the
    // defaults meaning full screen, no own path, no custom text and no account. A changed default
    // therefore fails rows that seem unrelated to it.
    const Case cases[] = {
        {"worked example", Windowed1024(), "mymod", "C:\\Games\\BF2", "C:\\Games\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/mymod +fullscreen 0 +szx 1024 +szy 768 +restart 1"},
        {"defaults: full screen, nothing else",
         {},
         "bf2",
         "C:\\Games\\BF2",
         "C:\\Games\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/bf2"},
        {"full screen ignores the largest size",
         {.Fullscreen = true, .Resolution = 6},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"full screen ignores an unknown size",
         {.Fullscreen = true, .Resolution = 7},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"size 7 is none",
         {.Fullscreen = false, .Resolution = 7},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m +fullscreen 0"},
        {"size -1 is none",
         {.Fullscreen = false, .Resolution = -1},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m +fullscreen 0"},
        {"own path",
         {.UseOwnPath = true, .OwnPath = "E:\\Tools\\bf2 debug.exe"},
         "m",
         "D:\\BF2",
         "E:\\Tools\\bf2 debug.exe",
         "+menu 1 +modPath mods/m"},
        {"own path on but empty",
         {.UseOwnPath = true, .OwnPath = ""},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"own path off but set",
         {.UseOwnPath = false, .OwnPath = "E:\\x.exe"},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"custom parameters",
         {.UseCustomCmd = true, .CustomCmd = "+wx 1  +ranked 0"},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m +wx 1  +ranked 0"},
        {"custom parameters on but empty",
         {.UseCustomCmd = true, .CustomCmd = ""},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"custom parameters off but set",
         {.UseCustomCmd = false, .CustomCmd = "+wx 1"},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"account",
         {.UserName = "Sarge", .UserPW = "s3cret"},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m +playerName Sarge +playerPassword s3cret"},
        {"user name without password keeps the switch",
         {.UserName = "Sarge"},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m +playerName Sarge +playerPassword "},
        {"password without user name adds nothing",
         {.UserPW = "s3cret"},
         "m",
         "D:\\BF2",
         "D:\\BF2\\bf2.exe",
         "+menu 1 +modPath mods/m"},
        {"blanks inside values stay unquoted",
         {.UseCustomCmd = true, .CustomCmd = " +x 1 ", .UserName = "Big Sarge", .UserPW = "pass word"},
         "my_mod",
         "C:\\Program Files\\EA Games\\Battlefield 2",
         "C:\\Program Files\\EA Games\\Battlefield 2\\bf2.exe",
         "+menu 1 +modPath mods/my_mod +playerName Big Sarge +playerPassword pass word  +x 1 "},
        {"everything, in order",
         {.Fullscreen = false,
          .Resolution = 4,
          .SkipMovies = true,
          .UseOwnPath = true,
          .OwnPath = "E:\\bf2.exe",
          .UseCustomCmd = true,
          .CustomCmd = "+wx 1",
          .UserName = "A",
          .UserPW = "B"},
         "xpack",
         "D:\\BF2",
         "E:\\bf2.exe",
         "+menu 1 +modPath mods/xpack +fullscreen 0 +szx 1280 +szy 1024 +restart 1 +playerName A +playerPassword B "
         "+wx 1"},
        {"game not found", Windowed1024(), "mymod", "", "\\bf2.exe",
         "+menu 1 +modPath mods/mymod +fullscreen 0 +szx 1024 +szy 768 +restart 1"},
    };
    for (const Case& c : cases) {
        // Only the folder matters among the mod's values; the others must not turn up in the
        // command.
        catalogue::Mod mod("Title", c.folder, "Description", "http://example.invalid", "1.0");
        // The start folder is the game's folder even when the program lies elsewhere: the row with
        // every setting on starts E:\bf2.exe in D:\BF2. An empty game folder is not refused here
        // and simply gives "\bf2.exe".
        GameCommand expected{c.executable, c.parameters, c.gameDir};
        EXPECT_EQ(BuildGameCommand(mod, c.gameDir, c.settings), expected) << c.name;
    }
}

// Resolution holds a position in a list, not a size, so inserting or reordering sizes changes what
// an existing index means. This test fixes all the pairs.
TEST(BuildGameCommand, EveryListedSizeMatchesItsIndex) {
    // Each text begins with the bare width because the expected prefix already ends in "+szx ".
    // Index 2 thus gives "+szx 1024 +szy 768".
    const char* sizes[] = {"640 +szy 480",   "800 +szy 600",   "1024 +szy 768", "1152 +szy 864",
                           "1280 +szy 1024", "1600 +szy 1200", "1920 +szy 1080"};
    catalogue::Mod mod("T", "m", "", "", "");
    // The bound must follow the array above. Index 7, the first one past it, is covered in the
    // table, where it yields "+fullscreen 0" without a size.
    for (int index = 0; index < 7; ++index) {
        settings::SettingsValues settings{.Fullscreen = false, .Resolution = index};
        EXPECT_EQ(BuildGameCommand(mod, "G", settings).Parameters,
                  std::string("+menu 1 +modPath mods/m +fullscreen 0 +szx ") + sizes[index])
            << index;
    }
}

// The game takes its command line unquoted: a folder with a blank or a "+" would start
// another mod, or give the game options of the folder's making.
TEST(BuildGameCommand, RefusesAFolderTheGameCannotTake) {
    // Blanks count wherever they stand, at the start, inside or at the end, and a tab counts as
    // one. A "+" is refused even in the middle of a word.
    for (const char* folder : {"my mod", "fh2 +joinServer 6.6.6.6", "+x", "a+b", "tab\tbed", " lead", "trail "}) {
        const std::string problem = launch::ModFolderProblem(folder);
        // The folder is quoted in the message, which keeps a leading or trailing blank visible to
        // the reader.
        EXPECT_EQ(problem, std::string("The mod folder \"") + folder +
                               "\" cannot be used: the game cannot take a folder name with a blank or a \"+\" on "
                               "its command line. Rename the folder to play it");
        catalogue::Mod mod("T", folder, "", "", "");
        try {
            // Default settings suffice, since the refusal depends on the folder alone.
            BuildGameCommand(mod, "D:\\BF2", {});
            // Reached only if nothing was thrown; without it a folder wrongly accepted would pass
            // unnoticed.
            ADD_FAILURE() << folder;
        } catch (const gw::Error& e) {
            EXPECT_EQ(e.what(), problem);
        }
    }
    // An empty text means the folder can be used. Two of the names hold bytes above 0x7F, which
    // are negative where char is signed; they must be taken neither for a blank nor for a "+".
    for (const char* folder : {"fh2", "Forgotten_Hope-2.6", "x(1)", "\x95\x5C\x8B\x40", "caf\xE9"})
        EXPECT_EQ(launch::ModFolderProblem(folder), "") << folder;
}

// The system starts no program from a path longer than MAX_PATH allows; the shell's
// quoting of a far longer one brings the caller down. Such a path is refused before
// the shell sees it, and only when it is the one that would start.
TEST(BuildGameCommand, RefusesAnOwnPathTooLongToStart) {
    // The refused flag cannot be worked out from the length alone: 1010 characters are refused
    // when the path is in use and ignored when it is not.
    struct Case {
        const char* name;
        std::size_t length;
        bool useOwnPath;
        bool refused;
    };
    // The first two rows stand on either side of the limit, so an off-by-one in the comparison
    // fails one of them.
    const Case cases[] = {
        {"the longest the system starts", LongestProgramPath, true, false},
        {"one longer", LongestProgramPath + 1, true, true},
        {"the box's width of old", 600, true, true},
        {"the shell's crash of old", 1010, true, true},
        {"long but not in use", 1010, false, false},
    };
    catalogue::Mod mod("T", "m", "", "", "");
    for (const Case& c : cases) {
        // "C:\" and ".exe" take 7 characters, so a length of 600 needs 593 of filling. A row
        // shorter than 7 would wrap the unsigned subtraction.
        std::string path = "C:\\" + std::string(c.length - 7, 'x') + ".exe";
        ASSERT_EQ(path.size(), c.length) << c.name;
        const std::string problem = OwnPathProblem(path);
        // OwnPathProblem judges the path only and knows nothing of the switch, so it also reports
        // a problem for the row that is not in use.
        EXPECT_EQ(problem.empty(), path.size() <= LongestProgramPath) << c.name;
        settings::SettingsValues settings{.UseOwnPath = c.useOwnPath, .OwnPath = path};
        try {
            const GameCommand command = BuildGameCommand(mod, "D:\\BF2", settings);
            EXPECT_FALSE(c.refused) << c.name;
            // With the switch off, the overlong path must leave no trace and the game folder's
            // program is chosen.
            EXPECT_EQ(command.Executable, c.useOwnPath ? path : std::string("D:\\BF2\\bf2.exe")) << c.name;
        } catch (const gw::Error& e) {
            EXPECT_TRUE(c.refused) << c.name;
            EXPECT_EQ(e.what(), problem) << c.name;
            // The message has to give the actual length, for example "600 characters long".
            EXPECT_NE(problem.find(std::to_string(c.length) + " characters long"), std::string::npos) << c.name;
            EXPECT_EQ(problem.find(path), std::string::npos) << c.name << ": the path itself is not repeated";
        }
    }
}

}  // namespace

}  // namespace gw::launch
