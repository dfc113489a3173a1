/*
 * Checks the way from a raw Windows command line to a launch request and back to text.
 * SplitCommandLine cuts the line into words under a given code page, and ParseArguments turns the
 * words after the program's name into a request or a usage problem. ViewArguments writes the
 * list's view as options again, so its test sends the result through both of the others. UsageText
 * wraps a problem for display, which is why the problems expected here carry no full stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace gw::app {

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules) {
    struct Case {
        const char* line;
        Words words;
    };
    // A line of nothing but blanks gives no words, and leading blanks do not produce an empty
    // program name. Quotes may open in the middle of a word, so my" "mod is one word. Inside
    // quotes a doubled quote stands for one: in "say ""hi""" the two pairs become the quotes
    // around hi and the last quote closes the word.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"Gatewright.exe", {"Gatewright.exe"}},
        {"\"C:\\Program Files\\Gatewright.exe\"", {"C:\\Program Files\\Gatewright.exe"}},
        // The program's name takes no escapes: a backslash before its closing quote stays.
        {"\"C:\\Games\\\" --mod x", {"C:\\Games\\", "--mod", "x"}},
        {"gw.exe --mod   pr \t xpack", {"gw.exe", "--mod", "pr", "xpack"}},
        {"gw.exe --mod \"my mod\"", {"gw.exe", "--mod", "my mod"}},
        {"gw.exe --mod my\" \"mod", {"gw.exe", "--mod", "my mod"}},
        {"gw.exe --mod \"unclosed mod", {"gw.exe", "--mod", "unclosed mod"}},
        {"gw.exe \"\" x", {"gw.exe", "", "x"}},
        {"gw.exe \"say \"\"hi\"\"\"", {"gw.exe", "say \"hi\""}},
        {"gw.exe a\\b\\\\c", {"gw.exe", "a\\b\\\\c"}},   // backslashes before no quote stay
        {"gw.exe a\\\"b", {"gw.exe", "a\"b"}},           // odd count: a literal quote
        {"gw.exe \"a\\\\\" b", {"gw.exe", "a\\", "b"}},  // even count: halved, the quote closes
        {"gw.exe a\\\\\\\"b", {"gw.exe", "a\\\"b"}},     // three: one backslash and a quote
        {"\tgw.exe\t--mod\tpr\t", {"gw.exe", "--mod", "pr"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line, 1252), c.words) << c.line;
}

TEST(SplitCommandLine, TakesNoSecondByteOfADoubleByteCharacterForAQuoteOrBackslash) {
    // Shift-JIS: 0x95 0x5C is one character whose second byte is a backslash.
    const std::string hyou = "\x95\x5C";
    struct Case {
        std::string line;
        Words words;
    };
    // Read byte by byte, the 0x5C before the closing quote would look like a backslash that
    // escapes it: the quote would become part of the word, and in the second case next would be
    // swallowed too. Under code page 1252 exactly that reading is right, so the last check expects
    // 0x95 followed by a literal quote, in a word that ends with the line.
    const Case cases[] = {
        {"gw.exe --mod \"" + hyou + "\"", {"gw.exe", "--mod", hyou}},
        {"gw.exe --mod \"a " + hyou + "\" next", {"gw.exe", "--mod", "a " + hyou, "next"}},
        {"\"C:\\" + hyou + "\\gw.exe\" x", {"C:\\" + hyou + "\\gw.exe", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line, 932), c.words) << c.line;
    // Under a single-byte code page the same bytes are a character and a backslash.
    EXPECT_EQ(SplitCommandLine("gw.exe --mod \"" + hyou + "\"", 1252), (Words{"gw.exe", "--mod", "\x95\""}));
}

TEST(ParseArguments, KnowsTheModOptionHelpAndNothingElse) {
    using Kind = LaunchRequest::Kind;
    struct Case {
        Words arguments;
        LaunchRequest request;
    };
    // The word after --mod is taken as the folder without a look at its form, so "--mod --help"
    // starts a mod instead of showing the help. Only an absent or empty word is refused. Options
    // are matched in their exact case, and a bare folder name is no shorthand for --mod.
    const Case cases[] = {
        {{}, {Kind::ShowWindow, "", ""}},
        {{"--mod", "pr"}, {Kind::StartMod, "pr", ""}},
        {{"--mod", "my mod"}, {Kind::StartMod, "my mod", ""}},
        {{"--mod", "--help"}, {Kind::StartMod, "--help", ""}},  // a folder may have any name
        {{"--help"}, {Kind::Help, "", ""}},
        {{"-h"}, {Kind::Help, "", ""}},
        {{"/?"}, {Kind::Help, "", ""}},
        {{"--mod"}, {Kind::Usage, "", "--mod needs the name of a mod's folder"}},
        {{"--mod", ""}, {Kind::Usage, "", "--mod needs the name of a mod's folder"}},
        {{"--mod", "pr", "xpack"}, {Kind::Usage, "", "Unexpected \"xpack\" after the mod's folder"}},
        {{"--MOD", "pr"}, {Kind::Usage, "", "Unknown option \"--MOD\""}},
        {{"pr"}, {Kind::Usage, "", "Unknown option \"pr\""}},
        {{"/mod", "pr"}, {Kind::Usage, "", "Unknown option \"/mod\""}},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets make an empty word and blanks inside a word visible in a failure: --mod with an
        // empty folder prints as [--mod][].
        for (const std::string& word : c.arguments) shown += "[" + word + "]";
        EXPECT_EQ(ParseArguments(c.arguments), c.request) << shown;
    }
}

TEST(ParseArguments, KnowsJoinsByOptionOrLinkAndRefusesWhatTheyLack) {
    // The join's own parsing is the servers' (tested there); here: what reaches the request.
    using Kind = LaunchRequest::Kind;
    struct Case {
        Words arguments;
        Kind kind;
        const char* host;
        unsigned short port;
        const char* mod;
        const char* password;      // nullptr: none given
        const char* problemStart;  // for Usage
    };
    const Case cases[] = {
        {{"--join", "1.2.3.4:16567"}, Kind::Join, "1.2.3.4", 16567, "", nullptr, ""},
        {{"--mod", "fh2", "--join", "bf2.example.org:16567", "--password", "s3cret"},
         Kind::Join,
         "bf2.example.org",
         16567,
         "fh2",
         "s3cret",
         ""},
        {{"bf2://1.2.3.4:16567/"}, Kind::Join, "1.2.3.4", 16567, "", nullptr, ""},
        {{"BF2://1.2.3.4:16567?mod=xpack"}, Kind::Join, "1.2.3.4", 16567, "xpack", nullptr, ""},
        {{"--password", "x"}, Kind::Usage, "", 0, "", nullptr, "--password needs --join"},
        {{"--mod", "pr", "--password", "x"}, Kind::Usage, "", 0, "", nullptr, "--password needs --join"},
        {{"--join", "1.2.3.4"}, Kind::Usage, "", 0, "", nullptr, "The server address \"1.2.3.4\" has no port"},
        {{"--join", "1.2.3.4:0"}, Kind::Usage, "", 0, "", nullptr, "The port \"0\""},
        {{"--join", "1.2.3.4:1", "--password", "a b"},
         Kind::Usage,
         "",
         0,
         "",
         nullptr,
         "The password cannot contain blanks"},
        {{"bf2://1.2.3.4:16567/x"},
         Kind::Usage,
         "",
         0,
         "",
         nullptr,
         "The join link \"bf2://1.2.3.4:16567/x\" is not understood"},
        {{"--join", "1.2.3.4:1", "--start"}, Kind::Usage, "", 0, "", nullptr, "Unknown option \"--start\""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += "[" + word + "]";
        const LaunchRequest request = ParseArguments(c.arguments);
        EXPECT_EQ(request.What, c.kind) << shown;
        EXPECT_EQ(request.Join.Address.Host, c.host) << shown;
        EXPECT_EQ(request.Join.Address.Port, c.port) << shown;
        EXPECT_EQ(request.Join.ModFolder, c.mod) << shown;
        // HasPassword is checked apart from the text, because an empty Password alone could not
        // tell "none given" from an empty one.
        EXPECT_EQ(request.Join.HasPassword, c.password != nullptr) << shown;
        EXPECT_EQ(request.Join.Password, c.password ? c.password : "") << shown;
        // rfind from position 0 can match only at the start, so this compares just the beginning
        // of the problem and leaves the rest of its wording free.
        EXPECT_EQ(request.Problem.rfind(c.problemStart, 0), 0u) << shown << ": " << request.Problem;
        // The usage box ends the problem with its own full stop.
        EXPECT_FALSE(!request.Problem.empty() && request.Problem.back() == '.') << request.Problem;
    }
}

TEST(ParseArguments, ReadsTheViewOfTheListThatARestartHandsOver) {
    using Kind = LaunchRequest::Kind;
    struct Case {
        Words arguments;
        Kind what;
        std::string select, first, problem;
    };
    // Each option takes the next word as its value whatever it looks like: in "--first alpha
    // --select --first" the last word is the folder to select. An option may come once, and --mod
    // cannot join the view's options. A problem found late also clears what was read before it, so
    // "--select a" followed by an empty --first leaves SelectFolder empty.
    const Case cases[] = {
        {{"--select", "fh2"}, Kind::ShowWindow, "fh2", "", ""},
        {{"--first", "alpha"}, Kind::ShowWindow, "", "alpha", ""},
        {{"--select", "my mod", "--first", "alpha"}, Kind::ShowWindow, "my mod", "alpha", ""},
        {{"--first", "alpha", "--select", "--first"}, Kind::ShowWindow, "--first", "alpha", ""},
        {{"--select"}, Kind::Usage, "", "", "--select needs the name of a mod's folder"},
        {{"--select", "a", "--first", ""}, Kind::Usage, "", "", "--first needs the name of a mod's folder"},
        {{"--select", "a", "--select", "b"}, Kind::Usage, "", "", "Unexpected \"--select\""},
        {{"--first", "a", "--mod", "b"}, Kind::Usage, "", "", "Unexpected \"--mod\""},
        {{"--tray", "--tray"}, Kind::Usage, "", "", "Unexpected \"--tray\""},
        {{"--tray", "--select"}, Kind::Usage, "", "", "--select needs the name of a mod's folder"},
        {{"--tray", "fh2"}, Kind::Usage, "", "", "Unexpected \"fh2\""},
    };
    for (const Case& c : cases) {
        const LaunchRequest request = ParseArguments(c.arguments);
        // Reads the first word without a check, so every row of this table needs at least one
        // argument.
        const std::string shown = c.arguments.size() > 1 ? c.arguments[0] + " " + c.arguments[1] : c.arguments[0];
        EXPECT_EQ(request.What, c.what) << shown;
        EXPECT_EQ(request.SelectFolder, c.select) << shown;
        EXPECT_EQ(request.FirstFolder, c.first) << shown;
        EXPECT_EQ(request.Problem, c.problem) << shown;
    }
}

TEST(ParseArguments, TakesTheNotificationAreaSwitchAloneOrWithTheView) {
    struct Case {
        Words arguments;
        bool tray;
        std::string select, first;
    };
    // The switch may stand before, between or after the view's options, but not where a value is
    // due: in "--select --tray" it is the folder's name and Tray stays false.
    const Case cases[] = {
        {{}, false, "", ""},
        {{"--tray"}, true, "", ""},
        {{"--tray", "--select", "fh2"}, true, "fh2", ""},
        {{"--select", "fh2", "--tray", "--first", "alpha"}, true, "fh2", "alpha"},
        {{"--first", "alpha", "--tray"}, true, "", "alpha"},
        {{"--select", "--tray"}, false, "--tray", ""},  // a folder may have any name
        {{"--select", "fh2"}, false, "fh2", ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += word + " ";
        const LaunchRequest request = ParseArguments(c.arguments);
        EXPECT_EQ(request.What, LaunchRequest::Kind::ShowWindow) << shown;
        EXPECT_EQ(request.Tray, c.tray) << shown;
        EXPECT_EQ(request.SelectFolder, c.select) << shown;
        EXPECT_EQ(request.FirstFolder, c.first) << shown;
    }
    // Anywhere but first it is no switch of a start with the window.
    EXPECT_EQ(ParseArguments({"--mod", "fh2", "--tray"}).What, LaunchRequest::Kind::Usage);
}

// A round trip: the quoting done by ViewArguments has to be undone by SplitCommandLine, and the
// words then accepted by ParseArguments, or a restart would lose the player's place in the list.
TEST(ViewArguments, ReachTheNextLauncherAsTheyWereGiven) {
    struct Case {
        std::string select, first;
    };
    // An empty folder has to be left out altogether, since ParseArguments refuses an option with
    // an empty value. "my mod" and "a\b c" need quotes to stay one word, and "--select" as a
    // folder's name must be read as the value of --first.
    const Case cases[] = {
        {"fh2", "alpha"}, {"my mod", ""}, {"", "pr_1.9"}, {"", ""}, {"a\\b c", "--select"},
    };
    for (const Case& c : cases) {
        Words words = SplitCommandLine("Gatewright.exe " + ViewArguments(c.select, c.first), 1252);
        // ParseArguments expects only the words after the program's name, while SplitCommandLine
        // returns that name as the first word.
        words.erase(words.begin());
        const LaunchRequest request = ParseArguments(words);
        EXPECT_EQ(request.What, LaunchRequest::Kind::ShowWindow) << c.select << " " << c.first;
        EXPECT_EQ(request.SelectFolder, c.select);
        EXPECT_EQ(request.FirstFolder, c.first);
    }
}

TEST(UsageText, PutsTheProblemFirstAndShowsTheForms) {
    const std::string usage = UsageText("Unknown option \"-x\"");
    EXPECT_EQ(usage.rfind("Unknown option \"-x\".\n\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("Gatewright.exe --mod <folder>"), std::string::npos);
    EXPECT_NE(usage.find("Gatewright.exe --tray\n"), std::string::npos);
    EXPECT_NE(usage.find("Gatewright.exe --join <address>:<port> [--mod <folder>] [--password <text>]"),
              std::string::npos);
    EXPECT_NE(usage.find("\"bf2://<address>:<port>[/][?mod=<folder>]\""), std::string::npos);
    // With no problem the text starts at the forms, without a stray full stop or blank lines. The
    // first "\n\n" is the one after the problem, so skipping its two characters leaves just the
    // part that both texts share.
    EXPECT_EQ(UsageText(""), usage.substr(usage.find("\n\n") + 2));
}

}  // namespace

}  // namespace gw::app
