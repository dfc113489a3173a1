#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "desktop/LinkRegistration.h"
#include "support/RegistryTree.h"
#include "system/Error.h"
#include "system/Registry.h"
#include "system/TextConversion.h"

namespace gw::desktop {

namespace {

// Keys of the tests' own, in place of Software\Classes\bf2 of the user and the
// machine and of the launcher's own key.
constexpr const wchar_t* kTestRoot = L"Software\\Gatewright Tests";
// Each path lies below kTestRoot, which is what DeleteTestKeys removes; a path outside it would
// outlive the test. The user's and the machine's key have the same path under different roots, and
// the tests look up Replaced under HKEY_CURRENT_USER.
const LinkKeys kKeys{HKEY_CURRENT_USER, L"Software\\Gatewright Tests\\Classes\\bf2", HKEY_LOCAL_MACHINE,
                     L"Software\\Gatewright Tests\\Classes\\bf2", L"Software\\Gatewright Tests\\Replaced bf2 link"};
// Built from kKeys at start-up, so it has to stay below it: objects of one source file are
// initialised in the order they are written.
const std::wstring kCommandKey = kKeys.User + L"\\shell\\open\\command";
// The space in the folder name matters: without quotes the command would end its program at
// "C:\Games\Gate".
constexpr const wchar_t* kExe = L"C:\\Games\\Gate wright\\Gatewright.exe";

// Loses characters the ANSI code page lacks, so it serves messages and the expected refusal text;
// paths themselves are compared as wide text.
std::string Narrow(const std::wstring& text) { return gw::EncodeText(text); }

// Results are ignored because the keys are often absent, which is the state wanted. The machine's
// keys are deleted once in the 64-bit and once in the 32-bit view, since a test may write to
// either.
void DeleteTestKeys() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    RegDeleteKeyW(HKEY_CURRENT_USER, kTestRoot);
    for (REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY key = nullptr;
        // RegDeleteTreeW takes no view, so the key is opened in the wanted view and cleared
        // through its handle. When it cannot be opened, there is nothing to do in that view.
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kTestRoot, 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
            // With a null name this empties the key but leaves the key itself, which
            // RegDeleteKeyExW then removes by name. That call refuses a key that still has
            // subkeys, so the order matters.
            RegDeleteTreeW(key, nullptr);
            RegCloseKey(key);
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kTestRoot, view, 0);
        }
    }
}

// A value of any type under `root`, written in the view given.
void Put(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const std::wstring& text,
         REGSAM view = 0) {
    // An ASSERT in a helper returns from the helper alone: the calling test goes on, though it is
    // marked as failed.
    HKEY key = nullptr;
    // Creates missing parent keys on the way and opens the key if it is there, so one call with
    // "\shell\open\command" makes all three levels.
    ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and counts the terminating null, as the registry expects of text:
    // "kept" is (4 + 1) * 2 = 10 bytes.
    ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}
// An empty `below` means the scheme's key itself, and an empty `name` a key's default value.
void PutUser(const std::wstring& below, const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
    Put(HKEY_CURRENT_USER, kKeys.User + below, name, type, text);
}
// Makes a key without any value, which Put cannot do because it writes one each time. An existing
// but empty key has to count as another program's.
void MakeUserKey(const std::wstring& below) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kKeys.User + below).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// A missing value gives nullopt and an empty one gives L"". The tests rely on the difference,
// since "URL Protocol" is there but empty.
std::optional<std::wstring> Text(const std::wstring& path, const std::wstring& name) {
    const auto value = gw::ReadRegistryValue(HKEY_CURRENT_USER, path, name);
    return value ? gw::RegistryValueText(*value) : std::nullopt;
}

// Deleting before the test as well clears what an interrupted run left behind, which TearDown had
// no chance to remove.
class LinkRegistrationTest : public testing::Test {
protected:
    void SetUp() override { DeleteTestKeys(); }
    void TearDown() override { DeleteTestKeys(); }

    // Applies the wanted state for `exe`, answering a question with `answer` and
    // keeping every question asked.
    LinkChange Apply(bool wanted, bool answer = true, const std::wstring& exe = kExe) {
        return ApplyLinkRegistration(kKeys, wanted, exe, [this, answer](const std::string& question) {
            questions.push_back(question);
            return answer;
        });
    }
    // Grows over all Apply calls of one test, so a test that counts questions counts them from its
    // start unless it clears the list.
    std::vector<std::string> questions;
};

TEST(CommandProgram, TakesTheFirstWordOfACommand) {
    struct Case {
        const wchar_t* command;
        const wchar_t* program;
    };
    // A quoted program runs to the closing quote, or to the end when there is none; an unquoted
    // one runs to the first space. Leading spaces are skipped, so a command of three spaces yields
    // an empty program, like an empty command.
    const Case cases[] = {
        {L"\"C:\\A B\\x.exe\" \"%1\"", L"C:\\A B\\x.exe"},
        {L"C:\\x.exe %1", L"C:\\x.exe"},
        {L"  \"C:\\x.exe\"", L"C:\\x.exe"},
        {L"\"C:\\unclosed.exe", L"C:\\unclosed.exe"},
        {L"\"C:\\\x03A9mega\\x.exe\" \"%1\"", L"C:\\\x03A9mega\\x.exe"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::CommandProgram(c.command), c.program) << Narrow(c.command);
    // Path and link are quoted separately, so the space in "Gate wright" does not split the
    // program and the link stays one argument.
    EXPECT_EQ(desktop::LinkCommandFor(kExe), L"\"C:\\Games\\Gate wright\\Gatewright.exe\" \"%1\"");
}

// The short path is passed in, so no such files need to exist. The long path is used when it has
// no "%", else the short one when that has none, else the target is refused.
TEST(LinkTargetFor, NamesAPathWithAPercentSignByItsShortFormOrRefusesIt) {
    struct Case {
        const wchar_t* exe;
        const wchar_t* shortPath;
        const wchar_t* commandPath;  // nullptr: refused
    };
    const Case cases[] = {
        {kExe, L"", kExe},
        {kExe, L"C:\\Games\\GATEWR~1\\GATEWR~1.EXE", kExe},  // a path without "%" is named as it is
        {L"C:\\\x03A9mega\\Gatewright.exe", L"", L"C:\\\x03A9mega\\Gatewright.exe"},
        {L"C:\\100% Mods\\Gatewright.exe", L"C:\\100MOD~1\\GATEWR~1.EXE", L"C:\\100MOD~1\\GATEWR~1.EXE"},
        {L"C:\\100% Mods\\Gatewright.exe", L"C:\\100%MO~1\\GATEWR~1.EXE", nullptr},  // the short form has one too
        {L"C:\\100%\\Gatewright.exe", L"C:\\100%\\Gatewright.exe", nullptr},  // a name that is its own short form
        {L"C:\\100% Mods\\Gatewright.exe", L"", nullptr},                     // no short form
    };
    for (const Case& c : cases) {
        const LinkTarget target = LinkTargetFor(c.exe, c.shortPath);
        // ExePath stays the long path even when the command uses the short one or the target is
        // refused; the refusal quotes the long path, which the user can recognise.
        EXPECT_EQ(target.ExePath, c.exe);
        if (c.commandPath) {
            EXPECT_EQ(target.CommandPath, c.commandPath) << Narrow(c.exe);
            EXPECT_EQ(target.Refusal, "") << Narrow(c.exe);
        } else {
            // A refused target has a reason and no command path, an accepted one a command path
            // and no reason, so a caller can test either.
            EXPECT_EQ(target.CommandPath, L"") << Narrow(c.exe);
            EXPECT_EQ(target.Refusal, "bf2:// join links cannot be opened with Gatewright at \"" + Narrow(c.exe) +
                                          "\": the system would read the \"%\" in its path as a part of the link, "
                                          "and the path has no short form without one. Move Gatewright to a folder "
                                          "without \"%\" in its path to open links with it.")
                << Narrow(c.exe);
        }
    }
}

// The user's key decides first. If it exists and does not name the launcher, there is a question,
// even when it holds no command at all. The machine's key decides only when the user has none. The
// wording follows the same order, but a user key without a command lets the machine's program be
// named, as that is what would start.
TEST(TakeOverFor, AsksForAnyKeyOfAnotherProgramAndNamesTheProgramTheShellStartsNow) {
    const std::wstring ours = L"\"" + std::wstring(kExe) + L"\" \"%1\"";
    const SchemeKey none;
    const SchemeKey other{true, L"\"C:\\Other\\other.exe\" \"%1\""};
    const SchemeKey oursKey{true, ours};
    const SchemeKey oursInOtherCase{true, L"\"c:\\games\\GATE WRIGHT\\gatewright.EXE\" \"%1\""};
    const SchemeKey withoutOpen{true, std::nullopt};  // another verb only, an icon only, or nothing
    const SchemeKey emptyCommand{true, L""};
    const SchemeKey machine{true, L"C:\\Machine\\handler.exe %1"};
    const SchemeKey machineWithoutOpen{true, std::nullopt};
    struct Case {
        const char* name;
        SchemeKey user;
        SchemeKey machine;
        bool ask;
        const char* question;  // when asked
    };
    // The words "for every user" appear only where the user has no key of their own. A user key
    // without an open verb over the launcher's own machine key still asks, but speaks of "another
    // program", as naming the launcher there would make no sense.
    const Case cases[] = {
        {"nothing anywhere", none, none, false, ""},
        {"the launcher's own", oursKey, none, false, ""},
        {"the launcher's own over a machine's", oursKey, machine, false, ""},
        {"the launcher's own in other letter case", oursInOtherCase, none, false, ""},
        {"another program's open verb", other, none, true,
         "bf2:// join links are opened by \"C:\\Other\\other.exe\" now. Open them with Gatewright instead?"},
        {"another program's open verb over a machine's", other, machine, true,
         "bf2:// join links are opened by \"C:\\Other\\other.exe\" now. Open them with Gatewright instead?"},
        {"a user key without an open verb", withoutOpen, none, true,
         "bf2:// join links are set up for another program now. Open them with Gatewright instead?"},
        {"a user key with an empty command", emptyCommand, none, true,
         "bf2:// join links are set up for another program now. Open them with Gatewright instead?"},
        {"a user key without an open verb over a machine's", withoutOpen, machine, true,
         "bf2:// join links are opened by \"C:\\Machine\\handler.exe\" now. Open them with Gatewright instead?"},
        {"a user key without an open verb over the launcher's machine key", withoutOpen, oursKey, true,
         "bf2:// join links are set up for another program now. Open them with Gatewright instead?"},
        {"a machine-wide handler", none, machine, true,
         "bf2:// join links are opened by \"C:\\Machine\\handler.exe\" for every user of this computer now. Open "
         "them with Gatewright for you instead?"},
        {"a machine-wide key without an open verb", none, machineWithoutOpen, true,
         "bf2:// join links are set up for another program for every user of this computer now. Open them with "
         "Gatewright for you instead?"},
        {"the launcher's own machine-wide", none, oursKey, false, ""},
    };
    // The empty short path does no harm here: kExe has no "%", so the short form is not needed.
    const LinkTarget target = LinkTargetFor(kExe, L"");
    for (const Case& c : cases) {
        const TakeOver takeOver = TakeOverFor(c.user, c.machine, target);
        EXPECT_EQ(takeOver.Ask, c.ask) << c.name;
        if (c.ask) {
            EXPECT_EQ(TakeOverQuestion(takeOver), c.question) << c.name;
        }
    }
    // A launcher registered by its short form knows its own command.
    const SchemeKey byShortForm{true, L"\"C:\\100MOD~1\\GATEWR~1.EXE\" \"%1\""};
    // The registered command holds "C:\100MOD~1\GATEWR~1.EXE" while the launcher runs from
    // "C:\100% Mods". Comparing with the long path alone would make the launcher ask to take the
    // links over from itself.
    const LinkTarget percent = LinkTargetFor(L"C:\\100% Mods\\Gatewright.exe", L"C:\\100MOD~1\\GATEWR~1.EXE");
    EXPECT_TRUE(NamesLauncher(byShortForm, percent));
    EXPECT_FALSE(TakeOverFor(byShortForm, none, percent).Ask);
    EXPECT_FALSE(NamesLauncher(other, percent));
    // A launcher whose own path is empty is not named by any command, not even by a valid one.
    EXPECT_FALSE(NamesLauncher(oursKey, LinkTargetFor(L"", L"")));
}

TEST_F(LinkRegistrationTest, RegistersTheSchemeForTheLauncherAndReadsItBack) {
    // Proves the clean start: with a key left over, the first Apply could ask or report Unchanged.
    EXPECT_FALSE(ReadUserSchemeKey(kKeys).Exists);
    EXPECT_FALSE(LinksNameLauncher(kKeys, kExe));
    EXPECT_EQ(Apply(true), LinkChange::Registered);
    EXPECT_EQ(questions, std::vector<std::string>{}) << "nothing to take over";
    EXPECT_EQ(Text(kKeys.User, L""), L"URL:bf2 join link");
    // The shell treats a key as a link scheme when this value exists, whatever its text, so the
    // check tells an empty value from a missing one.
    EXPECT_EQ(Text(kKeys.User, L"URL Protocol"), L"");
    EXPECT_EQ(Text(kCommandKey, L""), LinkCommandFor(kExe));
    EXPECT_TRUE(LinksNameLauncher(kKeys, kExe));
    EXPECT_TRUE(LinksNameLauncher(kKeys, L"c:\\games\\GATE WRIGHT\\gatewright.exe"));  // paths ignore case
    // The file name alone is not enough: the same program name in another folder is another
    // launcher.
    EXPECT_FALSE(LinksNameLauncher(kKeys, L"C:\\Games\\Gatewright.exe"));
    EXPECT_FALSE(LinksNameLauncher(kKeys, L""));
    // Ticked again, nothing changes and nothing is asked.
    EXPECT_EQ(Apply(true), LinkChange::Unchanged);
    EXPECT_EQ(questions, std::vector<std::string>{});
}

TEST_F(LinkRegistrationTest, StoresAndKnowsAPathOutsideTheAnsiCodePage) {
    // Omega and a CJK letter: code page 1252 has neither, and would store '?' for them.
    const std::wstring exe = L"C:\\Spiele\\\x03A9mega \x4E2D\\Gatewright.exe";
    // Guards the test itself: if the code page could hold the path, the checks below would pass
    // even if the path had gone through ANSI text on its way to the registry.
    ASSERT_NE(gw::DecodeText(gw::EncodeText(exe)), exe) << "the path must be one the ANSI code page cannot hold";
    EXPECT_EQ(Apply(true, true, exe), LinkChange::Registered);
    EXPECT_EQ(Text(kCommandKey, L""), L"\"" + exe + L"\" \"%1\"");
    EXPECT_TRUE(LinksNameLauncher(kKeys, exe));
    // The path as a lossy conversion would have stored it. It must not match, so the comparison
    // has to be made on wide text.
    EXPECT_FALSE(LinksNameLauncher(kKeys, L"C:\\Spiele\\?mega ?\\Gatewright.exe"));
    EXPECT_EQ(Apply(true, true, exe), LinkChange::Unchanged);
    EXPECT_EQ(Apply(false, true, exe), LinkChange::Unregistered);
    EXPECT_FALSE(ReadUserSchemeKey(kKeys).Exists);
}

TEST_F(LinkRegistrationTest, RefusesAPathWithAPercentSignThatHasNoShortFormWithoutOne) {
    // No such file: the system gives no short form of it.
    const std::wstring exe = L"C:\\No such folder\\100% Mods\\Gatewright.exe";
    // The refusal has to come before anything else: the checks below find no question asked, no
    // scheme key made and nothing kept.
    try {
        Apply(true, true, exe);
        FAIL() << "no error";
    } catch (const gw::Error& e) {
        // Equal to the refusal for an empty short path, which is what the system's answer for a
        // missing file amounts to.
        EXPECT_EQ(std::string(e.what()), LinkTargetFor(exe, L"").Refusal);
    }
    EXPECT_EQ(questions, std::vector<std::string>{});
    EXPECT_FALSE(ReadUserSchemeKey(kKeys).Exists);
    EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, kKeys.Replaced));
    // Unticked, there is nothing to refuse.
    EXPECT_EQ(Apply(false, true, exe), LinkChange::Unchanged);
}

// Whatever was there before, ticking keeps every other verb and value, and unticking
// leaves every key and value as it was, of the user and of the machine.
TEST_F(LinkRegistrationTest, TakingOverKeepsWhatWasThereAndUntickingPutsItBack) {
    struct Case {
        const char* name;
        // A std::function and not a plain function pointer, since some cases capture
        // machineHandler.
        std::function<void()> arrange;
        const char* question;  // nullptr: none asked
    };
    // A view of 0 is the process's own default view, while KEY_WOW64_32KEY writes where a 32-bit
    // installer would.
    const auto machineHandler = [](REGSAM view) {
        Put(HKEY_LOCAL_MACHINE, kKeys.Machine, L"", REG_SZ, L"URL:Machine", view);
        Put(HKEY_LOCAL_MACHINE, kKeys.Machine + L"\\shell\\open\\command", L"", REG_SZ,
            L"\"C:\\Machine\\handler.exe\" \"%1\"", view);
    };
    const char* machineQuestion =
        "bf2:// join links are opened by \"C:\\Machine\\handler.exe\" for every user of this computer now. Open "
        "them with Gatewright for you instead?";
    const char* otherProgram =
        "bf2:// join links are set up for another program now. Open them with Gatewright instead?";
    // The cases differ in what the user's key lacks: the open verb, any value, or the key itself.
    // The fullest one has an expandable command, and its question quotes "%ProgramFiles%" as
    // stored, not expanded.
    const Case cases[] = {
        {"nothing there", [] {}, nullptr},
        {"another program with an open verb, another verb and an icon",
         [] {
             PutUser(L"", L"", L"URL:Other Protocol");
             PutUser(L"", L"URL Protocol", L"");
             PutUser(L"", L"EditFlags", L"2");
             PutUser(L"\\DefaultIcon", L"", L"C:\\Other\\other.exe,0");
             PutUser(L"\\shell", L"", L"open");
             PutUser(L"\\shell\\open", L"FriendlyAppName", L"Other");
             PutUser(L"\\shell\\open\\command", L"", L"\"%ProgramFiles%\\Other\\other.exe\" \"%1\"", REG_EXPAND_SZ);
             PutUser(L"\\shell\\open\\command", L"Other value", L"kept");
             PutUser(L"\\shell\\edit\\command", L"", L"notepad.exe \"%1\"");
         },
         "bf2:// join links are opened by \"%ProgramFiles%\\Other\\other.exe\" now. Open them with Gatewright "
         "instead?"},
        {"another verb only", [] { PutUser(L"\\shell\\print\\command", L"", L"print.exe %1"); }, otherProgram},
        {"an icon only", [] { PutUser(L"\\DefaultIcon", L"", L"icon.ico"); }, otherProgram},
        {"an empty key", [] { MakeUserKey(L""); }, otherProgram},
        {"an open verb whose command key is empty", [] { MakeUserKey(L"\\shell\\open\\command"); }, otherProgram},
        {"an icon over a machine-wide handler",
         [&machineHandler] {
             PutUser(L"\\DefaultIcon", L"", L"icon.ico");
             machineHandler(0);
         },
         "bf2:// join links are opened by \"C:\\Machine\\handler.exe\" now. Open them with Gatewright instead?"},
        {"a machine-wide handler", [&machineHandler] { machineHandler(0); }, machineQuestion},
        {"a machine-wide handler of a 32-bit installer", [&machineHandler] { machineHandler(KEY_WOW64_32KEY); },
         machineQuestion},
    };
    // The fixture cleans up once per test, not once per case, so keys and questions are reset
    // here.
    for (const Case& c : cases) {
        DeleteTestKeys();
        questions.clear();
        c.arrange();
        // Taken after arranging and before ticking. The machine's tree is read in both views from
        // the test root down, so a stray write in either one shows up.
        const auto userBefore = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
        const auto machineBefore = test::ReadRegistryTree(HKEY_LOCAL_MACHINE, kTestRoot, KEY_WOW64_64KEY);
        const auto machine32Before = test::ReadRegistryTree(HKEY_LOCAL_MACHINE, kTestRoot, KEY_WOW64_32KEY);

        ASSERT_EQ(Apply(true), LinkChange::Registered) << c.name;
        EXPECT_EQ(questions, c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{}) << c.name;
        EXPECT_TRUE(LinksNameLauncher(kKeys, kExe)) << c.name;
        EXPECT_EQ(Text(kKeys.User, L""), L"URL:bf2 join link") << c.name;
        EXPECT_EQ(Text(kKeys.User, L"URL Protocol"), L"") << c.name;
        EXPECT_EQ(Text(kCommandKey, L""), LinkCommandFor(kExe)) << c.name;
        // Only the launcher's own values changed: every other key and value is as it was.
        const auto userTicked = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
        // Walks the old tree and not the new one: keys and values added by ticking are fine, lost
        // or changed ones are not. Key names are relative to the scheme's key, which itself is the
        // empty name.
        for (const auto& [key, values] : userBefore) {
            ASSERT_TRUE(userTicked.contains(key)) << c.name << ": " << Narrow(key);
            for (const auto& [name, value] : values) {
                // The launcher owns three values: the default value and "URL Protocol" of the
                // scheme's key, and the default value of the open command. "Other value" beside
                // that command is not among them and must survive.
                const bool own = (key.empty() && (name.empty() || name == L"URL Protocol")) ||
                                 (key == L"\\shell\\open\\command" && name.empty());
                if (!own) {
                    ASSERT_TRUE(userTicked.at(key).contains(name)) << c.name << ": " << Narrow(key + L" " + name);
                    EXPECT_EQ(userTicked.at(key).at(name), value) << c.name << ": " << Narrow(key + L" " + name);
                }
            }
        }

        ASSERT_EQ(Apply(false), LinkChange::Unregistered) << c.name;
        // Here the whole trees must be equal, so keys that ticking added have to be gone too. In
        // the "nothing there" case that includes the scheme's key itself.
        EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), userBefore) << c.name;
        EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, kKeys.Replaced)) << c.name << ": nothing is left kept";
        EXPECT_EQ(test::ReadRegistryTree(HKEY_LOCAL_MACHINE, kTestRoot, KEY_WOW64_64KEY), machineBefore) << c.name;
        EXPECT_EQ(test::ReadRegistryTree(HKEY_LOCAL_MACHINE, kTestRoot, KEY_WOW64_32KEY), machine32Before) << c.name;
        EXPECT_FALSE(LinksNameLauncher(kKeys, kExe)) << c.name;
    }
}

// One long sequence in which each step starts from the registry the last one left, so the steps
// cannot be reordered. Whoever the open command names is the owner, and unticking by anyone else
// reports Unchanged.
TEST_F(LinkRegistrationTest, ANoChangesNothingAndAnotherProgramsRegistrationIsNeverRemoved) {
    PutUser(L"\\shell\\open\\command", L"", L"other.exe %1");
    PutUser(L"\\DefaultIcon", L"", L"icon.ico");
    const auto before = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
    EXPECT_EQ(Apply(true, false), LinkChange::Declined);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), before);
    EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, kKeys.Replaced));
    // Unticked, another program's stays.
    EXPECT_EQ(Apply(false), LinkChange::Unchanged);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), before);
    // Another copy of the launcher is another program too.
    EXPECT_EQ(Apply(true, true, L"D:\\Copy\\Gatewright.exe"), LinkChange::Registered);
    EXPECT_EQ(Apply(false), LinkChange::Unchanged);
    EXPECT_TRUE(LinksNameLauncher(kKeys, L"D:\\Copy\\Gatewright.exe"));
    // A program that took the links over after the launcher keeps them when it is unticked,
    // and what it replaced is what a later take-over keeps.
    EXPECT_EQ(Apply(false, true, L"D:\\Copy\\Gatewright.exe"), LinkChange::Unregistered);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), before);
    EXPECT_EQ(Apply(true), LinkChange::Registered);
    // Overwrites the command only; the launcher's other values stay, and so does what it kept from
    // other.exe.
    PutUser(L"\\shell\\open\\command", L"", L"third.exe %1");
    const auto third = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
    EXPECT_EQ(Apply(false), LinkChange::Unchanged);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), third);
    // What is kept must now be the third program's state. Had the older copy been left in place,
    // unticking would bring back other.exe instead.
    EXPECT_EQ(Apply(true), LinkChange::Registered);
    EXPECT_EQ(Apply(false), LinkChange::Unregistered);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), third);
}

// The counterpart of the third program above: when the links come from another copy of the
// launcher, what that copy kept must not be overwritten with the copy's own registration.
TEST_F(LinkRegistrationTest, TakingOverFromAnotherCopyOfTheLauncherKeepsWhatTheFirstOneReplaced) {
    // The other program's links, taken over by a copy of the launcher (or by this one
    // before it was moved), then by this one.
    PutUser(L"", L"", L"URL:Other");
    PutUser(L"\\shell\\open\\command", L"", L"other.exe %1");
    const auto before = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
    const std::wstring copy = L"D:\\Old place\\Gatewright.exe";
    EXPECT_EQ(Apply(true, true, copy), LinkChange::Registered);
    EXPECT_EQ(Apply(true), LinkChange::Registered);
    // One question for the other program and one for the copy, which counts as another program
    // when it comes to asking.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(LinksNameLauncher(kKeys, kExe));
    // Unticked, the other program's are back: not the copy's, which kept them.
    EXPECT_EQ(Apply(false), LinkChange::Unregistered);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), before);
    EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, kKeys.Replaced));
    EXPECT_EQ(Apply(false, true, copy), LinkChange::Unchanged);
    EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), before);
}

TEST_F(LinkRegistrationTest, ARegistrationWithNothingKeptTakesOnlyTheLaunchersOwnValuesAway) {
    // As an older launcher left it, with a verb added since by hand.
    PutUser(L"", L"", L"URL:bf2 join link");
    PutUser(L"", L"URL Protocol", L"");
    // Nothing is written to kKeys.Replaced, so unticking has no earlier state to put back and can
    // only take away the launcher's three values and the keys this leaves empty.
    PutUser(L"\\shell\\open\\command", L"", LinkCommandFor(kExe));
    PutUser(L"\\shell\\edit\\command", L"", L"notepad.exe %1");
    EXPECT_EQ(Apply(false), LinkChange::Unregistered);
    test::RegistryTree left = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
    // Checked before the lookups with [], which would add missing entries to the map and change
    // its size.
    EXPECT_EQ(left.size(), 4u) << "the key, shell, edit and its command";
    // The key has lost both its values but has to stay, because the edit verb still lies below it.
    EXPECT_TRUE(left[L""].empty());
    EXPECT_FALSE(left.contains(L"\\shell\\open"));
    EXPECT_EQ(left[L"\\shell\\edit\\command"].size(), 1u);
}

TEST_F(LinkRegistrationTest, ARegistrationThatCannotBeWrittenLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        std::wstring replaced;  // where what is replaced is kept
        bool volatileShell;     // the other program's shell key lives in memory only, where no
                                // lasting key can be made below it: the open command fails
    };
    // Two different steps fail. A registry key name holds at most 255 characters, so the one of
    // 300 cannot be created. A lasting key cannot be created below a volatile one, so the open
    // command fails when the other program's shell key is volatile.
    const Case cases[] = {
        {"what is replaced cannot be kept", std::wstring(kTestRoot) + L"\\" + std::wstring(300, L'r'), false},
        {"the open command cannot be written", kKeys.Replaced, true},
    };
    for (const Case& c : cases) {
        DeleteTestKeys();
        PutUser(L"", L"", L"URL:Other");
        PutUser(L"\\DefaultIcon", L"", L"icon.ico");
        if (c.volatileShell) {
            // The print key has to be volatile as well, for the same reason that the open command
            // fails: its parent is.
            for (const wchar_t* below : {L"\\shell", L"\\shell\\print"}) {
                HKEY key = nullptr;
                ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kKeys.User + below).c_str(), 0, nullptr,
                                          REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                          ERROR_SUCCESS);
                RegCloseKey(key);
            }
        }
        const auto before = test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User);
        // Calls ApplyLinkRegistration directly, because the fixture's Apply uses kKeys and could
        // not take another Replaced path.
        LinkKeys keys = kKeys;
        keys.Replaced = c.replaced;
        try {
            ApplyLinkRegistration(keys, true, kExe, [](const std::string&) { return true; });
            // Unlike FAIL, this does not leave the test, so the state of the registry is still
            // checked.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const gw::Error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot be written"), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(test::ReadRegistryTree(HKEY_CURRENT_USER, kKeys.User), before) << c.name;
        // In the second case this is the path in use: a copy kept before the open command failed
        // has to be removed again.
        EXPECT_FALSE(gw::RegistryKeyExists(HKEY_CURRENT_USER, kKeys.Replaced)) << c.name;
    }
}

}  // namespace

}  // namespace gw::desktop
