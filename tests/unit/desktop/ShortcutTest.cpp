#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/Shortcut.h"
#include "launch/GameCommand.h"
#include "support/CodePage.h"
#include "support/ShellLinkReader.h"
#include "support/TestFolder.h"
#include "system/Error.h"
#include "system/FileSystem.h"
#include "system/UnixFiles.h"
#include "system/Wine.h"

namespace gw::desktop {

namespace {

using Paths = std::vector<std::string>;

TEST(ShortcutName, MakesTheTitleSafeForAFileName) {
    struct Case {
        const char* title;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"Desert Conflict", "dc", "Desert Conflict"},
        {"Forgotten Hope 2", "fh2", "Forgotten Hope 2"},
        // Characters no file name may hold become blanks, never two in a row.
        {"AC/DC", "f", "AC DC"},
        {"Sands: Steel", "f", "Sands Steel"},
        {"a\\b/c:d*e?f\"g<h>i|j", "f", "a b c d e f g h i j"},
        {"Tab\tand\r\nbreak", "f", "Tab and break"},
        {"What?!", "f", "What !"},
        {"<<Best>>", "f", "Best"},
        {"Two  blanks", "f", "Two blanks"},
        // Windows drops blanks and dots at the end; blanks at the start go too.
        {"  Padded  ", "f", "Padded"},
        {"Version 1.0...", "f", "Version 1.0"},
        {".hidden", "f", ".hidden"},
        {"Sands & Steel (c) 2024", "f", "Sands & Steel (c) 2024"},
        {"Caf\xe9 \xc9t\xe9", "f", "Caf\xe9 \xc9t\xe9"},  // letters of the code page stay
        // Nothing left of the title: the folder's name.
        {"", "mymod", "mymod"},
        {"   ", "mymod", "mymod"},
        {"...", "mymod", "mymod"},
        {"???", "my mod", "my mod"},
        {"", "", "Mod"},
        // Device names that Windows reserves, in any letter case and before any dot.
        {"CON", "f", "CON_"},
        {"con", "f", "con_"},
        {"Nul.mod", "f", "Nul_.mod"},
        {"aux .x", "f", "aux_ .x"},
        {"COM1", "f", "COM1_"},
        {"lpt9", "f", "lpt9_"},
        {"COM10", "f", "COM10"},
        {"COM0", "f", "COM0"},
        {"Console", "f", "Console"},
        {"", "prn", "prn_"},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::ShortcutName(c.title, c.folder), c.name) << c.title;
}

TEST(ShortcutName, IsCutToTheLimitWithoutEndingInABlankOrDot) {
    const std::string long_title(200, 'x');
    EXPECT_EQ(desktop::ShortcutName(long_title, "f"), std::string(desktop::ShortcutNameLimit, 'x'));
    // The cut lands right after a blank or a dot, which then go as well.
    std::string title(desktop::ShortcutNameLimit - 1, 'y');
    EXPECT_EQ(desktop::ShortcutName(title + ". more", "f"), title);
    EXPECT_EQ(desktop::ShortcutName(title + " more", "f"), title);
}

// A double-byte character of this run's code page whose second byte is `trail`, or
// the empty text when the code page has none.
std::string CharacterEndingIn(char trail) {
    for (int lead = 0x81; lead <= 0xfe; ++lead) {
        if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
        const char pair[] = {static_cast<char>(lead), trail};
        wchar_t wide[2] = {};
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) == 1) return std::string(pair, 2);
    }
    return "";
}

TEST(ShortcutNameCodePage, KeepsDoubleByteCharactersWhole) {
    if (gw::test::ExpectedCodePage() == 1252) GTEST_SKIP() << "a single-byte code page has no double-byte characters";
    // In Shift-JIS, GBK and Big5 many characters end in the byte of a backslash or a
    // bar: such a character is no forbidden character and stays whole.
    int found = 0;
    for (char trail : std::string("\\/:*?\"<>|")) {
        const std::string c = CharacterEndingIn(trail);
        if (c.empty()) continue;
        ++found;
        EXPECT_EQ(desktop::ShortcutName(c + "A" + c + "/" + c, "f"), c + "A" + c + " " + c) << int(trail);
    }
    if (gw::test::ExpectedCodePage() != 949) {
        EXPECT_GE(found, 2) << "no character ends in a backslash or a bar";
    }
    // Cutting never splits a character: one that would cross the limit goes whole.
    const std::string kanji = CharacterEndingIn('A');
    ASSERT_FALSE(kanji.empty());
    const std::string start(desktop::ShortcutNameLimit - 1, 'x');
    EXPECT_EQ(desktop::ShortcutName(start + kanji, "f"), start);
    EXPECT_EQ(desktop::ShortcutName(start.substr(1) + kanji, "f"), start.substr(1) + kanji);
}

TEST(ModArguments, QuoteAFolderWithBlanks) {
    EXPECT_EQ(desktop::ModArguments("mymod"), "--mod mymod");
    EXPECT_EQ(desktop::ModArguments("my mod"), "--mod \"my mod\"");
    EXPECT_EQ(desktop::ModArguments("Forgotten_Hope-2.6"), "--mod Forgotten_Hope-2.6");
}

// Mods of one catalogue whose titles give the same shortcut name, ignoring letter
// case, each get their folder in the name, so one shortcut never stands for two.
TEST(ModShortcutName, TwinsGetTheirFolderWithinTheLimit) {
    const std::string longTitle(100, 'x');
    const std::string longFolder(90, 'f');
    const std::string dotted = std::string(74, 'y') + ". tail";  // cut after the dot
    const struct {
        const char* title;
        std::string folder;
        std::string name;
    } mods[] = {
        {"Forgotten Hope 2", "fh2", "Forgotten Hope 2 (fh2)"},
        {"Forgotten Hope 2", "fh2_old", "Forgotten Hope 2 (fh2_old)"},
        {"FORGOTTEN HOPE 2?", "fh2 test", "FORGOTTEN HOPE 2 (fh2 test)"},  // same once cleaned
        {"Desert Conflict", "dc", "Desert Conflict (dc)"},
        {"", "desert conflict", "desert conflict (desert conflict)"},  // the folder stands for the title
        {"Forgotten Hope", "fh", "Forgotten Hope"},
        {"Project Reality", "pr", "Project Reality"},
        // Cut so that the whole keeps to the limit; the blank or dot left at the cut goes.
        {longTitle.c_str(), "a", std::string(80 - 4, 'x') + " (a)"},
        {longTitle.c_str(), "bb", std::string(80 - 5, 'x') + " (bb)"},
        {dotted.c_str(), "v1", std::string(74, 'y') + " (v1)"},
        {dotted.c_str(), "v2", std::string(74, 'y') + " (v2)"},
        // A folder that leaves no room for the title stands alone, cut.
        {longTitle.c_str(), longFolder, "(" + std::string(79, 'f')},
    };
    catalogue::ModCatalogue catalogue;
    for (const auto& m : mods) catalogue.Add(catalogue::Mod(m.title, m.folder, "", "", ""));
    for (int i = 0; i < catalogue.Count(); ++i) {
        const std::string name = desktop::ModShortcutName(catalogue, catalogue[i]);
        EXPECT_EQ(name, mods[i].name) << mods[i].folder;
        EXPECT_LE(name.size(), desktop::ShortcutNameLimit);
    }
    // A mod alone keeps its plain name.
    catalogue::ModCatalogue alone;
    alone.Add(catalogue::Mod("Forgotten Hope 2", "fh2", "", "", ""));
    EXPECT_EQ(desktop::ModShortcutName(alone, alone[0]), "Forgotten Hope 2");
}

class CreateModShortcutTest : public ::testing::Test {
protected:
    std::vector<std::string> Create(const catalogue::Mod& mod, const std::string& where) {
        return desktop::CreateModShortcut(catalogue, mod, where, exe, [this](const std::string& question) {
            questions.push_back(question);
            return answer;
        });
    }

    gw::test::TestFolder folder;
    const std::string exe = "C:\\Games\\Gatewright\\Gatewright.exe";
    catalogue::ModCatalogue catalogue;
    bool answer = false;
    std::vector<std::string> questions;
};

TEST_F(CreateModShortcutTest, StartsTheLauncherWithTheModInItsFolder) {
    struct Case {
        catalogue::Mod mod;
        const char* file;
        const char* arguments;
    };
    const Case cases[] = {
        {catalogue::Mod("Desert Conflict", "dc", "", "", "1.0"), "Desert Conflict.lnk", "--mod dc"},
        {catalogue::Mod("Sands: Steel", "sands_and_steel", "", "", ""), "Sands Steel.lnk", "--mod sands_and_steel"},
        {catalogue::Mod("", "untitled", "", "", ""), "untitled.lnk", "--mod untitled"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> written = Create(c.mod, folder.Path());
        ASSERT_EQ(written, std::vector<std::string>{folder.Path() + "\\" + c.file});
        const gw::ShellLink link = gw::test::ReadShellLink(written[0]);
        EXPECT_EQ(link.Target, exe) << c.file;
        EXPECT_EQ(link.Arguments, c.arguments);
        EXPECT_EQ(link.WorkingFolder, "C:\\Games\\Gatewright");
        EXPECT_EQ(link.IconPath, exe);
        EXPECT_EQ(link.IconIndex, 0);
    }
    EXPECT_EQ(questions, std::vector<std::string>{});
    // Nothing else is left behind.
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((folder.Path() + "\\*.tmp").c_str(), &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE);
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
}

// A shortcut of the same name used to be replaced whatever it started. Now only one
// that starts this launcher with this mod goes without a word; any other is the
// player's to give up, and No leaves it as it was.
TEST_F(CreateModShortcutTest, ReplacesOnlyItsOwnShortcutWithoutAsking) {
    const catalogue::Mod mod("Desert Conflict", "dc", "", "", "");
    const std::string path = folder.Path() + "\\Desert Conflict.lnk";
    const std::string notepad = "C:\\Windows\\notepad.exe";
    struct Case {
        const char* what;
        std::string target;  // empty: a file that is no shortcut
        std::string arguments;
        bool answer;
        std::string question;  // empty: none is asked
    };
    const Case cases[] = {
        {"ours", exe, "--mod dc", false, ""},
        {"ours, the path in other letters", "c:\\games\\GATEWRIGHT\\gatewright.EXE", "--mod dc", false, ""},
        {"ours with more arguments, kept", exe, "--mod dc +fullscreen 0", false,
         "\"" + path + "\" starts something else (" + exe + " --mod dc +fullscreen 0). Replace it?"},
        {"ours for another folder, replaced", exe, "--mod DC", true,
         "\"" + path + "\" starts something else (" + exe + " --mod DC). Replace it?"},
        {"another program, kept", notepad, "", false,
         "\"" + path + "\" starts something else (" + notepad + "). Replace it?"},
        {"another program, replaced", notepad, "readme.txt", true,
         "\"" + path + "\" starts something else (" + notepad + " readme.txt). Replace it?"},
        {"no shortcut, kept", "", "", false, "\"" + path + "\" starts something else (). Replace it?"},
    };
    for (const Case& c : cases) {
        if (c.target.empty())
            folder.WriteFile("Desert Conflict.lnk", "not a shortcut at all");
        else
            gw::SaveShellLink(
                path,
                {.Target = c.target, .Arguments = c.arguments, .WorkingFolder = "", .IconPath = "", .IconIndex = 0});
        const std::string before = gw::ReadFileBytes(path);
        questions.clear();
        answer = c.answer;
        const std::vector<std::string> written = Create(mod, folder.Path() + "\\");
        EXPECT_EQ(questions, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question})
            << c.what;
        const bool replaced = c.question.empty() || c.answer;
        EXPECT_EQ(written, replaced ? Paths{path} : Paths{}) << c.what;
        if (replaced)
            EXPECT_EQ(gw::test::ReadShellLink(path).Arguments, "--mod dc") << c.what;
        else
            EXPECT_EQ(gw::ReadFileBytes(path), before) << c.what;
    }
}

// Under Wine the mod gets a Linux launcher on the desktop and in the menu as well, and
// one question covers every file in the way, the .lnk and the Linux ones.
TEST_F(CreateModShortcutTest, UnderWineOneQuestionCoversTheLinuxFilesToo) {
    const catalogue::Mod mod("Desert Conflict", "dc", "", "", "");
    catalogue.Add(mod);
    const std::string unixFolder = gw::UnixPathOf(std::wstring(folder.Path().begin(), folder.Path().end()));
    const gw::UnixSide side{.Wine = "/usr/lib/wine/wine64",
                            .Prefix = "/home/p/.wine",
                            .Home = unixFolder,
                            .DataHome = unixFolder + "/share",
                            .ConfigHome = unixFolder + "/config",
                            .Desktop = unixFolder + "/Desktop"};
    const std::string lnk = folder.Path() + "\\Desert Conflict.lnk";
    const std::string onDesktop = unixFolder + "/Desktop/gatewright-dc.desktop";
    const std::string inMenu = unixFolder + "/share/applications/gatewright-dc.desktop";
    const std::string foreign = "[Desktop Entry]\nExec=other\n";
    const std::string notepad = "C:\\Windows\\notepad.exe";
    struct Case {
        const char* what;
        bool foreignLnk, foreignDesktop, foreignMenu, answer;
        std::string question;  // empty: none is asked
    };
    const std::string lnkSentence = "\"" + lnk + "\" starts something else (" + notepad + ").";
    const Case cases[] = {
        {"nothing there", false, false, false, false, ""},
        {"a Linux file in the way, kept", false, true, false, false,
         "\"" + onDesktop + "\" starts something else. Replace it?"},
        {"both Linux files, replaced", false, true, true, true,
         "\"" + onDesktop + "\", \"" + inMenu + "\" start something else. Replace them?"},
        {"the .lnk and a Linux file, kept", true, false, true, false,
         lnkSentence + " \"" + inMenu + "\" starts something else. Replace them?"},
        {"all of ours again", false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        if (c.foreignLnk)
            gw::SaveShellLink(
                lnk, {.Target = notepad, .Arguments = "", .WorkingFolder = "", .IconPath = "", .IconIndex = 0});
        if (c.foreignDesktop) gw::WriteUnixFileAtomically(onDesktop, foreign);
        if (c.foreignMenu) gw::WriteUnixFileAtomically(inMenu, foreign);
        const std::optional<std::string> desktopBefore = gw::ReadUnixFile(onDesktop);
        const std::optional<std::string> menuBefore = gw::ReadUnixFile(inMenu);
        questions.clear();
        answer = c.answer;
        const auto create = [&] {
            return desktop::CreateModShortcut(
                catalogue, catalogue[0], folder.Path(), exe,
                [this](const std::string& question) {
                    questions.push_back(question);
                    return answer;
                },
                side);
        };
        const std::vector<std::string> written = create();
        EXPECT_EQ(questions, c.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.question})
            << c.what;
        const bool replaced = c.question.empty() || c.answer;
        const std::vector<std::string> wanted = replaced ? std::vector<std::string>{lnk, onDesktop} : Paths{};
        EXPECT_EQ(written, wanted) << c.what;
        if (replaced) {
            const std::optional<std::string> text = gw::ReadUnixFile(onDesktop);
            ASSERT_TRUE(text) << c.what;
            EXPECT_NE(text->find("\nExec=env WINEPREFIX=/home/p/.wine /usr/lib/wine/wine64 "
                                 "C:/Games/Gatewright/Gatewright.exe --mod dc\n"),
                      std::string::npos)
                << *text;
            EXPECT_EQ(gw::ReadUnixFile(inMenu), text) << c.what;
            EXPECT_EQ(gw::test::ReadShellLink(lnk).Target, exe) << c.what;
        } else {
            EXPECT_EQ(gw::ReadUnixFile(onDesktop), desktopBefore) << c.what;
            EXPECT_EQ(gw::ReadUnixFile(inMenu), menuBefore) << c.what;
        }
        if (c.foreignLnk && !replaced) {
            EXPECT_EQ(gw::test::ReadShellLink(lnk).Target, notepad) << c.what;
        }
        // The next case starts from the launcher's own files.
        answer = true;
        create();
    }
    // A folder the game cannot take gets no shortcut of either kind.
    catalogue.Add(catalogue::Mod("Sands", "sands and steel", "", "", ""));
    EXPECT_THROW(desktop::CreateModShortcut(
                     catalogue, catalogue[1], folder.Path(), exe, [](const std::string&) { return true; }, side),
                 gw::Error);
    EXPECT_EQ(gw::ReadUnixFile(unixFolder + "/Desktop/gatewright-sands and steel.desktop"), std::nullopt);
    EXPECT_EQ(gw::ReadUnixFile(unixFolder + "/share/applications/gatewright-sands and steel.desktop"), std::nullopt);
}

// Where the Windows desktop is the Linux one, its .lnk would be a second icon of the
// mod beside the Linux file: that goes alone, and a .lnk there is left as it is.
TEST_F(CreateModShortcutTest, UnderWineADesktopThatIsTheLinuxOneGetsOnlyTheLinuxFile) {
    catalogue.Add(catalogue::Mod("Desert Conflict", "dc", "", "", ""));
    const std::string unixFolder = gw::UnixPathOf(std::wstring(folder.Path().begin(), folder.Path().end()));
    const gw::UnixSide side{.Wine = "/usr/lib/wine/wine64",
                            .Prefix = "/home/p/.wine",
                            .Home = unixFolder,
                            .DataHome = unixFolder + "/share",
                            .ConfigHome = unixFolder + "/config",
                            .Desktop = unixFolder};
    const std::string lnk = folder.Path() + "\\Desert Conflict.lnk";
    const std::string onDesktop = unixFolder + "/gatewright-dc.desktop";
    struct Case {
        const char* what;
        bool lnkThere;  // another program's .lnk of the mod's name stands on the desktop
    };
    const Case cases[] = {{"an empty desktop", false}, {"another program's .lnk there", true}};
    for (const Case& c : cases) {
        const std::string notepad = "C:\\Windows\\notepad.exe";
        if (c.lnkThere)
            gw::SaveShellLink(
                lnk, {.Target = notepad, .Arguments = "", .WorkingFolder = "", .IconPath = "", .IconIndex = 0});
        questions.clear();
        const std::vector<std::string> written = desktop::CreateModShortcut(
            catalogue, catalogue[0], folder.Path(), exe,
            [this](const std::string& question) {
                questions.push_back(question);
                return true;
            },
            side);
        EXPECT_EQ(written, std::vector<std::string>{onDesktop}) << c.what;
        EXPECT_EQ(questions, std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(gw::ReadUnixFile(onDesktop).has_value()) << c.what;
        EXPECT_TRUE(gw::ReadUnixFile(unixFolder + "/share/applications/gatewright-dc.desktop").has_value()) << c.what;
        if (c.lnkThere)
            EXPECT_EQ(gw::test::ReadShellLink(lnk).Target, notepad) << c.what;
        else
            EXPECT_FALSE(gw::FileExists(lnk)) << c.what;
    }
}

TEST(ShortcutCreatedText, NamesEveryFileWritten) {
    struct Case {
        std::vector<std::string> paths;
        const char* text;
    };
    const Case cases[] = {
        {{"C:\\Desktop\\Bravo.lnk"}, "Shortcut created: \"C:\\Desktop\\Bravo.lnk\"."},
        {{"/home/p/Desktop/gatewright-bravo.desktop"},
         "Shortcut created: \"/home/p/Desktop/gatewright-bravo.desktop\"."},
        {{"C:\\Desktop\\Bravo.lnk", "/home/p/Desktop/gatewright-bravo.desktop"},
         "Shortcuts created: \"C:\\Desktop\\Bravo.lnk\" and \"/home/p/Desktop/gatewright-bravo.desktop\"."},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::ShortcutCreatedText(c.paths), c.text) << c.paths.front();
}

// The game could not start such a folder: the shortcut would only fail.
TEST_F(CreateModShortcutTest, RefusesAFolderTheGameCannotTakeAndWritesNothing) {
    for (const char* name : {"sands and steel", "fh2+"}) {
        try {
            Create(catalogue::Mod("Sands", name, "", "", ""), folder.Path());
            ADD_FAILURE() << name;
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()), launch::ModFolderProblem(name));
        }
    }
    EXPECT_EQ(GetFileAttributesA((folder.Path() + "\\Sands.lnk").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(questions, std::vector<std::string>{});
}

TEST_F(CreateModShortcutTest, AFailureNamesThePathAndTheReason) {
    struct Case {
        std::string where;
        DWORD reason;
    };
    // A folder that does not exist, and a folder standing where the shortcut would go
    // (it is no shortcut to ask about: the writing names it).
    folder.MakeFolder("Taken.lnk");
    const Case cases[] = {
        {folder.Path() + "\\missing", ERROR_PATH_NOT_FOUND},
        {folder.Path(), ERROR_ACCESS_DENIED},
    };
    const catalogue::Mod mods[] = {catalogue::Mod("Gone", "gone", "", "", ""),
                                   catalogue::Mod("Taken", "taken", "", "", "")};
    for (int i = 0; i < 2; ++i) {
        const std::string path = cases[i].where + "\\" + mods[i].Title + ".lnk";
        try {
            Create(mods[i], cases[i].where);
            ADD_FAILURE() << "no error for " << path;
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create the shortcut \"" + path + "\": " + gw::SystemErrorText(cases[i].reason));
        }
    }
    EXPECT_EQ(questions, std::vector<std::string>{});
    // The folder standing in the way is still there, and nothing was left beside it.
    EXPECT_TRUE(GetFileAttributesA((folder.Path() + "\\Taken.lnk").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((folder.Path() + "\\Taken.lnk.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

}  // namespace gw::desktop
