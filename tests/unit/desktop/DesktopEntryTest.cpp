/*
 * Checks how desktop entries are put into text and read back. An Exec line passes through two
 * layers: each argument is quoted first, then the whole value is escaped, so one backslash of a
 * path becomes two and then four. Reading a value undoes the outer layer only and gives back a
 * line whose arguments are still quoted. WineCommand supplies the words that ExecValue quotes and
 * joins, and DesktopEntryText and DesktopEntryValue write and read the keys around them.
 */
#include "desktop/DesktopEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw::desktop {

namespace {

// The text before and after encoding; the value test also runs each pair backwards.
struct Case {
    std::string plain, written;
};

// Inside the quotes only the double quote, dollar, backtick and backslash get a backslash;
// characters such as ; | & merely force the quotes. A percent sign is doubled but needs no quotes
// by itself: "100%" gives 100%%, and only the blank in "100% sure" adds them. An empty argument
// must become "" or it would vanish from the line. Bytes beyond ASCII pass unchanged.
TEST(DesktopEntry, ExecArgumentsAreQuotedWhenTheyHoldAReservedCharacter) {
    const Case cases[] = {
        {"/usr/lib/wine/wine64", "/usr/lib/wine/wine64"},
        {"WINEPREFIX=/home/p/.wine", "WINEPREFIX=/home/p/.wine"},
        {"C:/Games/Gatewright/Gatewright.exe", "C:/Games/Gatewright/Gatewright.exe"},
        {"", "\"\""},
        {"/home/p/Battle Field", "\"/home/p/Battle Field\""},
        {"WINEPREFIX=/home/p/Wine Games", "\"WINEPREFIX=/home/p/Wine Games\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"$HOME", "\"\\$HOME\""},
        {"`id`", "\"\\`id\\`\""},
        {"C:\\Games\\x.exe", "\"C:\\\\Games\\\\x.exe\""},
        {"100%", "100%%"},
        {"100% sure", "\"100%% sure\""},
        {"%u", "%%u"},  // a field code only where the launcher puts one
        {"it's", "\"it's\""},
        {"a;b|c&d", "\"a;b|c&d\""},
        {"/home/j\xc3\xbcrgen/\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0",
         "/home/j\xc3\xbcrgen/\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0"},
        {"/home/j\xc3\xbcrgen/Mein Spiel", "\"/home/j\xc3\xbcrgen/Mein Spiel\""},
        {"~/x", "\"~/x\""},
        {"tab\there", "\"tab\there\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteExecArgument(c.plain), c.written) << c.plain;
}

// Only the first blank turns into \s; later and trailing ones stay. Dollars, backticks and percent
// signs belong to the argument layer and are left alone here, while the two backslashes of an
// already quoted path become four.
TEST(DesktopEntry, ValuesEscapeBackslashesLineBreaksAndALeadingBlank) {
    const Case cases[] = {
        {"Gatewright join link", "Gatewright join link"},
        {"", ""},
        {"\"C:\\\\Games\"", "\"C:\\\\\\\\Games\""},
        {"two\nlines", "two\\nlines"},
        {"tab\tcr\r", "tab\\tcr\\r"},
        {" lead and trail ", "\\slead and trail "},
        {"100%% $x `y` ;", "100%% $x `y` ;"},
        {"Desert Combat \xc3\x9c"
         "ber",
         "Desert Combat \xc3\x9c"
         "ber"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeDesktopValue(c.plain), c.written) << c.plain;
        EXPECT_EQ(UnescapeDesktopValue(c.written), c.plain) << c.written;
    }
    // Tested in this direction only, as escaping never yields such text: \q loses its backslash,
    // and the one at the end is kept.
    EXPECT_EQ(UnescapeDesktopValue("a\\qb\\"), "aqb\\");  // unknown escapes and a lone end backslash
}

// The field code is passed apart from the arguments, because quoting would turn %u into the
// literal %%u.
TEST(DesktopEntry, ExecLinesStartTheLauncherInItsPrefixWithTheFieldCodeBare) {
    gw::UnixSide side{.Wine = "/usr/lib/wine/wine64", .Prefix = "/home/p/.wine"};
    EXPECT_EQ(ExecValue(WineCommand(side, "C:\\Games\\Gatewright\\Gatewright.exe"), "%u"),
              "env WINEPREFIX=/home/p/.wine /usr/lib/wine/wine64 C:/Games/Gatewright/Gatewright.exe %u");
    // With a blank in the prefix the quotes enclose the whole WINEPREFIX=... word, not just its
    // value.
    side.Prefix = "/home/p/Wine Prefixes/bf2";
    side.Wine = "/opt/wine 8/bin/wine";
    std::vector<std::string> arguments = WineCommand(side, "C:\\Program Files\\Gatewright\\Gatewright.exe");
    // Words added after the exe are the launcher's own arguments and are quoted like the rest;
    // without a field code nothing follows them.
    arguments.insert(arguments.end(), {"--mod", "dc final"});
    EXPECT_EQ(ExecValue(arguments),
              "env \"WINEPREFIX=/home/p/Wine Prefixes/bf2\" \"/opt/wine 8/bin/wine\" "
              "\"C:/Program Files/Gatewright/Gatewright.exe\" --mod \"dc final\"");
}

// env takes each word with a "=" before the program for a variable: whatever the
// loader's path holds, the words env reads as variables are the prefix's alone, and the
// program run is given the loader and the exe as its first two arguments (a shell's
// fixed script hands them on as they are).
TEST(DesktopEntry, ALoaderPathHoldingAnEqualsSignIsStartedAndNotTakenForAVariable) {
    // The first path has no "=" and can be started directly. The last also holds $(x), which a
    // shell would expand if the path were put into the script's text instead of being handed over
    // as an argument.
    const char* const loaders[] = {"/usr/lib/wine/wine64", "/opt/wine=8/bin/wine", "/home/p/a b=c/wine",
                                   "/opt/w$(x)=1/wine"};
    for (const char* loader : loaders) {
        // An "=" in the prefix does no harm, as env splits the variable at its first one.
        const gw::UnixSide side{.Wine = loader, .Prefix = "/home/p/pre=fix"};
        const std::vector<std::string> command = WineCommand(side, "C:\\Games\\Gatewright.exe");
        // Stops the test before the indexing below could run past a command that is too short.
        ASSERT_GE(command.size(), 4u) << loader;
        EXPECT_EQ(command[0], "env") << loader;
        EXPECT_EQ(command[1], "WINEPREFIX=/home/p/pre=fix") << loader;
        // The first word after the variables is the program env starts.
        const std::size_t program = 2;
        // Together with the branch below, this rules out the direct form for a loader with "=":
        // its path would then be the program word and fail here.
        EXPECT_EQ(command[program].find('='), std::string::npos) << loader;
        const std::vector<std::string> started(command.begin() + static_cast<std::ptrdiff_t>(program), command.end());
        if (started[0] == loader) {
            EXPECT_EQ(started, (std::vector<std::string>{loader, "C:/Games/Gatewright.exe"})) << loader;
        } else {
            // sh -c SCRIPT $0 $1...: the script runs $0 with the rest.
            EXPECT_EQ(started, (std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$@\"", loader,
                                                         "C:/Games/Gatewright.exe"}))
                << loader;
        }
    }
    // A loader without "=" keeps the plain form that every reader of Exec lines takes.
    EXPECT_EQ(WineCommand({.Wine = "/usr/bin/wine", .Prefix = "/p"}, "C:\\a.exe"),
              (std::vector<std::string>{"env", "WINEPREFIX=/p", "/usr/bin/wine", "C:/a.exe"}));
    // In an Exec line the script is one quoted word, its quotes and dollars taken
    // literally.
    EXPECT_EQ(ExecValue(WineCommand({.Wine = "/opt/w=1/wine", .Prefix = "/p"}, "C:\\a.exe"), "%u"),
              "env WINEPREFIX=/p /bin/sh -c \"exec \\\"\\$0\\\" \\\"\\$@\\\"\" /opt/w=1/wine C:/a.exe %u");
}

TEST(DesktopEntry, FilesAreWrittenAndReadBackKeyByKey) {
    const std::string text = DesktopEntryText({{"Type", "Application"},
                                               {"Exec", ExecValue({"C:\\x y\\a.exe"}, "%u")},
                                               {"Name", " Spaced"},
                                               {"X-Gatewright-Replaced", "other.desktop;"}});
    // In the Exec value the blank in "x y" forces quotes, and each backslash is doubled by the
    // quoting and again by the value escape, which makes four.
    EXPECT_EQ(text,
              "[Desktop Entry]\nType=Application\nExec=\"C:\\\\\\\\x y\\\\\\\\a.exe\" %u\nName=\\sSpaced\n"
              "X-Gatewright-Replaced=other.desktop;\n");
    // Two backslashes remain, since only the value escape is undone; whoever needs the path must
    // still take off the argument quoting.
    EXPECT_EQ(DesktopEntryValue(text, "Exec"), std::optional<std::string>("\"C:\\\\x y\\\\a.exe\" %u"));
    EXPECT_EQ(DesktopEntryValue(text, "Name"), std::optional<std::string>(" Spaced"));
    EXPECT_EQ(DesktopEntryValue(text, "Icon"), std::nullopt);

    struct ReadCase {
        std::string text, key;
        std::optional<std::string> value;
    };
    // Blanks around "=" and a carriage return are not part of the value, and the last line needs
    // no line break. Only keys in the [Desktop Entry] group count, so an action's Name before it
    // is passed over, and Name[de] is a key of its own that does not answer for Name.
    const ReadCase cases[] = {
        {"[Desktop Entry]\r\nName = Spaced key\r\n", "Name", "Spaced key"},
        {"# comment\n[Desktop Action x]\nName=action\n[Desktop Entry]\nName=entry\n", "Name", "entry"},
        {"[Desktop Entry]\n#Name=commented\n", "Name", std::nullopt},
        {"[Desktop Entry]\nName[de]=Verkn\xc3\xbcpfung\n", "Name", std::nullopt},
        {"Name=outside any group\n", "Name", std::nullopt},
        {"[Desktop Entry]\nNoDisplay=true", "NoDisplay", "true"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(DesktopEntryValue(c.text, c.key), c.value) << c.text;
}

// Both kinds of slash must match because WineCommand writes the exe with forward slashes while
// Windows paths come with backslashes. The whole path counts, drive letter included.
TEST(DesktopEntry, WindowsPathsCompareIgnoringAsciiCaseAndSlashes) {
    EXPECT_TRUE(SameWindowsPath("C:\\Games\\Gatewright.exe", "c:/games/GATEWRIGHT.EXE"));
    EXPECT_FALSE(SameWindowsPath("C:\\Games\\Gatewright.exe", "C:\\Games\\Gatewright2.exe"));
    EXPECT_FALSE(SameWindowsPath("C:\\Games\\Gatewright.exe", "D:\\Games\\Gatewright.exe"));
}

}  // namespace

}  // namespace gw::desktop
