/*
 * Checks the steps from a chosen server to the command line that starts the game and joins it.
 * FindInstalledMod maps the server's mod to an installed one, PasswordProblem says why a password
 * cannot be passed on, and BuildJoinCommand adds the join options to the usual start command. The
 * last of these throws gw::Error for a host, port, password or mod folder it refuses, so bad input
 * never yields a command.
 */
#include <gtest/gtest.h>

#include <string>

#include "servers/Join.h"
#include "system/Error.h"

namespace gw::servers {

namespace {

using servers::JoinTarget;

TEST(FindInstalledMod, MatchesTheServersModToAnInstalledFolderIgnoringCase) {
    catalogue::ModCatalogue installed;
    installed.Add(catalogue::Mod("Battlefield 2", "bf2", "", "", ""));
    installed.Add(catalogue::Mod("Special Forces", "xpack", "", "", ""));
    installed.Add(catalogue::Mod("Forgotten Hope 2", "FH2", "", "", ""));
    // The cases compare pointers, so FindInstalledMod has to return the catalogue's own entry and
    // not an equal copy. They are taken after the last Add, when the catalogue no longer changes.
    const catalogue::Mod* bf2 = &installed[0];
    const catalogue::Mod* xpack = &installed[1];
    const catalogue::Mod* fh2 = &installed[2];
    struct Case {
        const char* serverMod;
        const catalogue::Mod* mod;
    };
    // Case is ignored but the rest must match in full: "bf2 " is not trimmed, and neither the
    // shorter "bf" nor the longer "bf22" finds bf2. An empty mod matches nothing.
    const Case cases[] = {
        {"bf2", bf2},    {"BF2", bf2},      {"xPack", xpack}, {"fh2", fh2},      {"", nullptr},
        {"pr", nullptr}, {"bf2 ", nullptr}, {"bf", nullptr},  {"bf22", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::FindInstalledMod(installed, c.serverMod), c.mod) << c.serverMod;
    EXPECT_EQ(servers::FindInstalledMod(catalogue::ModCatalogue{}, "bf2"), nullptr);
}

TEST(PasswordProblem, RefusesWhatTheGamesCommandLineCannotCarry) {
    // An empty result means that the password can be used. A plus sign is refused just at the
    // start, so "a+b" passes while "+restart" below does not, and bytes outside ASCII pass too.
    for (const char* fine : {"secret", "p4ss-w0rd!", "a+b", "\xE4\xF6\xFC", "x=y&z", "%PATH%"})
        EXPECT_EQ(servers::PasswordProblem(fine), "") << fine;
    struct Case {
        const char* password;
        const char* problem;
    };
    // Tabs and line ends count as blanks, and single quotes are refused like double ones, each
    // group sharing one message.
    static constexpr Case cases[] = {
        {"", "Enter the server's password."},
        {"two words", "The password cannot contain blanks: the game cannot take it."},
        {"tab\there", "The password cannot contain blanks: the game cannot take it."},
        {"line\nend", "The password cannot contain blanks: the game cannot take it."},
        {"say\"cheese", "The password cannot contain quotes: the game cannot take it."},
        {"it's", "The password cannot contain quotes: the game cannot take it."},
        {"+restart", "The password cannot begin with \"+\": the game would read it as an option."},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::PasswordProblem(c.password), c.problem) << c.password;
}

TEST(BuildJoinCommand, AppendsTheJoinOptionsLastAfterThePlayersOwnParameters) {
    const catalogue::Mod mod("Forgotten Hope 2", "fh2", "", "", "");
    struct Case {
        const char* name;
        settings::SettingsValues settings;
        JoinTarget target;
        const char* parameters;
    };
    // The order is fixed: menu and mod path, then what the settings add, then the join options.
    // Resolution 2 becomes +szx 1024 +szy 768 here. The password follows the port, and it is
    // passed on when the target's flag says that the server has one; with the flag false, "unused"
    // is dropped.
    const Case cases[] = {
        {"plain", {}, {"81.2.3.4", 16567, false, ""}, "+menu 1 +modPath mods/fh2 +joinServer 81.2.3.4 +port 16567"},
        {"after the player's own joinServer, which cannot win",
         {.UseCustomCmd = true, .CustomCmd = "+joinServer 6.6.6.6 +port 1"},
         {"81.2.3.4", 16567, false, ""},
         "+menu 1 +modPath mods/fh2 +joinServer 6.6.6.6 +port 1 +joinServer 81.2.3.4 +port 16567"},
        {"windowed, account, movies skipped",
         {.Fullscreen = false, .Resolution = 2, .SkipMovies = true, .UserName = "me", .UserPW = "pw"},
         {"bf2.example.org", 29999, false, ""},
         "+menu 1 +modPath mods/fh2 +fullscreen 0 +szx 1024 +szy 768 +restart 1 +playerName me +playerPassword pw "
         "+joinServer bf2.example.org +port 29999"},
        {"a password server",
         {.UseCustomCmd = true, .CustomCmd = "+multi 1"},
         {"81.2.3.4", 16567, true, "s3cret"},
         "+menu 1 +modPath mods/fh2 +multi 1 +joinServer 81.2.3.4 +port 16567 +password s3cret"},
        {"a password given for a server without one is not passed",
         {},
         {"81.2.3.4", 16567, false, "unused"},
         "+menu 1 +modPath mods/fh2 +joinServer 81.2.3.4 +port 16567"},
    };
    for (const Case& c : cases) {
        launch::GameCommand command = servers::BuildJoinCommand(mod, "C:\\Games\\BF2", c.settings, c.target);
        EXPECT_EQ(command.Parameters, c.parameters) << c.name;
        // The rest is the usual start's.
        launch::GameCommand usual = launch::BuildGameCommand(mod, "C:\\Games\\BF2", c.settings);
        EXPECT_EQ(command.Executable, usual.Executable) << c.name;
        EXPECT_EQ(command.Directory, usual.Directory) << c.name;
    }
}

TEST(BuildJoinCommand, RefusesAnAddressOrPasswordThatCouldChangeTheCommandLine) {
    const catalogue::Mod mod("Battlefield 2", "bf2", "", "", "");
    // A blank in the host would let "+password x" through as an option of its own. The password
    // rows set the flag to true, since the password is left out of the command without it; an
    // empty password is then refused as well.
    const JoinTarget refused[] = {
        {"1.2.3.4 +password x", 16567, false, ""},
        {"", 16567, false, ""},
        {"1.2.3.4", 0, false, ""},
        {"1.2.3.4", 16567, true, "two words"},
        {"1.2.3.4", 16567, true, "+menu"},
        {"1.2.3.4", 16567, true, ""},
    };
    for (const JoinTarget& target : refused)
        EXPECT_THROW(servers::BuildJoinCommand(mod, "C:\\Games\\BF2", {}, target), gw::Error) << target.Host;
    // Nor a mod folder that would cut the game's command line.
    for (const char* folder : {"my mod", "a+b"})
        EXPECT_THROW(servers::BuildJoinCommand(catalogue::Mod("T", folder, "", "", ""), "C:\\Games\\BF2", {},
                                               {"1.2.3.4", 16567, false, ""}),
                     gw::Error)
            << folder;
}

}  // namespace

}  // namespace gw::servers
