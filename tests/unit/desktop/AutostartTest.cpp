/*
 * Checks the autostart switch against its two stores: a registry value under a key of the tests'
 * own, and a desktop file in a made-up Unix home. Each table row sets up what stood there before,
 * applies the wanted state with a callback that records the question and gives the row's answer,
 * then compares the reported change, whether the question came, what is left, and whether the
 * store now names the launcher. The registry rows share one value, so it has to be cleared between
 * them, while each Linux row gets a home of its own.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "desktop/Autostart.h"
#include "desktop/DesktopEntry.h"
#include "desktop/LinuxAutostart.h"
#include "support/UnixHome.h"
#include "system/Registry.h"
#include "system/TextConversion.h"
#include "system/UnixFiles.h"

namespace gw::desktop {

namespace {

// A Run key of the tests' own, in place of the current user's.
constexpr const wchar_t* kTestRoot = L"Software\\Gatewright Tests";
// The Run path must stay below kTestRoot: DeleteTestKeys removes that root, and a value stored
// elsewhere would outlive the test.
const AutostartKeys kKeys{HKEY_CURRENT_USER, L"Software\\Gatewright Tests\\Run", L"Gatewright"};
constexpr const wchar_t* kExe = L"C:\\Games\\Gate wright\\Gatewright.exe";
constexpr const char* kExeUtf8 = "C:\\Games\\Gate wright\\Gatewright.exe";

// The results are ignored because the keys may not exist, as before the first row. The tree goes
// first, since RegDeleteKeyW refuses a key that still has subkeys.
void DeleteTestKeys() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    RegDeleteKeyW(HKEY_CURRENT_USER, kTestRoot);
}

// What a player or another program may have left under the launcher's name.
struct Before {
    // The default makes an empty {} in a row mean that no value exists. The command counts for the
    // text kind alone.
    enum Kind { none, text, number } kind = none;
    std::wstring command{};
};

// Unticking never asks and removes a value only if it starts this very exe. Ticking asks only when
// the value is something else's. The row without --tray shows that ownership and exact text are
// separate matters: the exe is the launcher's, so no question comes, but the text differs from the
// wanted one, so it is written anew.
TEST(Autostart, TheRunValueIsWrittenAndRemovedOnlyWhenItIsTheLaunchersOwn) {
    struct Case {
        const char* name;
        Before before;
        bool wanted;
        bool answer;  // to the take-over question, when asked
        // Whether the callback must run. Where this is false the row's answer is never used.
        bool asked;
        AutostartChange change;
        // Also none for a number that is still there, because ReadAutostart gives only text.
        std::optional<std::wstring> after;  // the value's text afterwards; none: gone
    };
    // The path is in quotes because its folder holds a blank; without them the command line could
    // be split at "Gate".
    const std::wstring ours = L"\"C:\\Games\\Gate wright\\Gatewright.exe\" --tray";
    const std::wstring other = L"\"C:\\Other\\tool.exe\" /quiet";
    // The same file name in another folder: the full path decides ownership, so this copy is
    // treated like any other program.
    const std::wstring otherCopy = L"\"D:\\Copy\\Gatewright.exe\" --tray";
    const Case cases[] = {
        {"nothing there, ticked", {}, true, false, false, AutostartChange::Written, ours},
        {"nothing there, unticked", {}, false, false, false, AutostartChange::Unchanged, std::nullopt},
        {"ours, ticked", {Before::text, ours}, true, false, false, AutostartChange::Unchanged, ours},
        {"ours in other letter case, unticked",
         {Before::text, L"\"c:\\games\\GATE WRIGHT\\gatewright.exe\" --tray"},
         false,
         false,
         false,
         AutostartChange::Removed,
         std::nullopt},
        {"ours without its argument, ticked",
         {Before::text, L"\"C:\\Games\\Gate wright\\Gatewright.exe\""},
         true,
         false,
         false,
         AutostartChange::Written,
         ours},
        {"another program's, unticked", {Before::text, other}, false, false, false, AutostartChange::Unchanged, other},
        {"another program's, ticked, No", {Before::text, other}, true, false, true, AutostartChange::Declined, other},
        {"another program's, ticked, Yes", {Before::text, other}, true, true, true, AutostartChange::Written, ours},
        {"another copy's, unticked",
         {Before::text, otherCopy},
         false,
         false,
         false,
         AutostartChange::Unchanged,
         otherCopy},
        {"another copy's, ticked, No",
         {Before::text, otherCopy},
         true,
         false,
         true,
         AutostartChange::Declined,
         otherCopy},
        {"a number, unticked", {Before::number}, false, false, false, AutostartChange::Unchanged, std::nullopt},
        {"a number, ticked, Yes", {Before::number}, true, true, true, AutostartChange::Written, ours},
    };
    for (const Case& c : cases) {
        // Without this a row would start from the value the row before it left, and "nothing
        // there" would not be true.
        DeleteTestKeys();
        if (c.before.kind == Before::text) {
            gw::WriteRegistryValue(kKeys.Root, kKeys.Run, kKeys.Name, gw::RegistryString(c.before.command));
        } else if (c.before.kind == Before::number) {
            // A REG_DWORD under the launcher's name stands for a value that holds no command at
            // all.
            const DWORD one = 1;
            const auto* bytes = reinterpret_cast<const BYTE*>(&one);
            gw::WriteRegistryValue(kKeys.Root, kKeys.Run, kKeys.Name,
                                   gw::RegistryValue{REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof one)});
        }
        // Empty means that the callback did not run. This relies on the question always having
        // some text, even for a value without a command.
        std::string question;
        const AutostartChange change = ApplyAutostart(kKeys, c.wanted, kExe, [&](const std::string& asked) {
            question = asked;
            return c.answer;
        });
        EXPECT_EQ(change, c.change) << c.name;
        EXPECT_EQ(!question.empty(), c.asked) << c.name << ": " << question;
        EXPECT_EQ(ReadAutostart(kKeys), c.after) << c.name;
        // An empty optional never equals a string, so rows that end with no text expect false
        // here.
        EXPECT_EQ(AutostartNamesLauncher(kKeys, kExe), c.after == ours) << c.name;
        // ReadAutostart answers none both for a missing value and for a number, so the raw value
        // is read to prove that unticking left the number in place.
        if (c.before.kind == Before::number && !c.after) {
            EXPECT_TRUE(gw::ReadRegistryValue(kKeys.Root, kKeys.Run, kKeys.Name)) << c.name << ": not ours to drop";
        }
    }
    // Clears what the last row wrote, so that nothing stays in the user's registry.
    DeleteTestKeys();
}

// The command is shown as it stands, its own quotes included, which is why two quotes meet at the
// start. An empty command would leave nothing to name, so the wording becomes general.
TEST(Autostart, TheTakeOverQuestionNamesWhatStartsNow) {
    EXPECT_EQ(AutostartTakeOverQuestion(L"\"C:\\Other\\tool.exe\" /quiet"),
              "\"\"C:\\Other\\tool.exe\" /quiet\" starts when you log in to Windows now. Start Gatewright instead?");
    EXPECT_EQ(AutostartTakeOverQuestion(L""),
              "Another program starts when you log in to Windows now. Start Gatewright instead?");
}

// A home whose configuration folder's name has a blank.
struct LinuxHome : test::UnixHome {
    LinuxHome() : UnixHome({.ConfigHome = "config home"}) {}
    // None when the file does not exist, which is how a removed entry is told from an empty one.
    std::optional<std::string> Entry() const { return gw::ReadUnixFile(AutostartDesktopFilePath(side)); }
};

// Exec carries the exe with forward slashes, in quotes for its blank, while the owner key keeps
// the path exactly as given. The prefix is quoted through QuoteExecArgument here because its path
// is the home's and may or may not need quotes.
TEST(LinuxAutostart, TheEntryStartsTheLauncherInItsPrefixIntoTheNotificationArea) {
    LinuxHome home;
    EXPECT_EQ(AutostartDesktopFilePath(home.side), home.side.ConfigHome + "/autostart/gatewright.desktop");
    const std::string entry = AutostartDesktopEntry(home.side, kExeUtf8);
    EXPECT_EQ(DesktopEntryValue(entry, "Type"), "Application");
    EXPECT_EQ(DesktopEntryValue(entry, "Exec"),
              "env WINEPREFIX=" + QuoteExecArgument(home.side.Prefix) +
                  " /usr/lib/wine/wine64 \"C:/Games/Gate wright/Gatewright.exe\" --tray");
    EXPECT_EQ(DesktopEntryValue(entry, DesktopFileOwnerKey), kExeUtf8);
}

// The registry's rule applied to a file: unticking leaves a foreign entry alone without asking,
// and ticking over one needs a Yes.
TEST(LinuxAutostart, TheEntryIsWrittenAndRemovedOnlyWhenItIsTheLaunchersOwn) {
    struct Case {
        const char* name;
        // The other copy's entry is built by the same function and differs only in its exe; the
        // other program's entry has no owner key.
        enum { none, ours, otherCopy, other } before;
        bool wanted;
        bool answer;
        bool asked;
        AutostartChange change;
        // For "untouched" the file must still hold exactly the text written before the call, not
        // merely some foreign entry.
        enum { gone, oursAfter, untouched } after;
    };
    const Case cases[] = {
        {"nothing there, ticked", Case::none, true, false, false, AutostartChange::Written, Case::oursAfter},
        {"nothing there, unticked", Case::none, false, false, false, AutostartChange::Unchanged, Case::gone},
        {"ours, ticked", Case::ours, true, false, false, AutostartChange::Unchanged, Case::oursAfter},
        {"ours, unticked", Case::ours, false, false, false, AutostartChange::Removed, Case::gone},
        {"another copy's, unticked", Case::otherCopy, false, false, false, AutostartChange::Unchanged, Case::untouched},
        {"another program's, unticked", Case::other, false, false, false, AutostartChange::Unchanged, Case::untouched},
        {"another program's, ticked, No", Case::other, true, false, true, AutostartChange::Declined, Case::untouched},
        {"another program's, ticked, Yes", Case::other, true, true, true, AutostartChange::Written, Case::oursAfter},
    };
    for (const Case& c : cases) {
        LinuxHome home;
        const std::string path = AutostartDesktopFilePath(home.side);
        std::string before;
        if (c.before == Case::ours) before = AutostartDesktopEntry(home.side, kExeUtf8);
        if (c.before == Case::otherCopy) before = AutostartDesktopEntry(home.side, "D:\\Copy\\Gatewright.exe");
        if (c.before == Case::other) before = "[Desktop Entry]\nType=Application\nName=Other\nExec=other --start\n";
        // With "none" no file is made at all, since an empty file would be a different starting
        // point.
        if (c.before != Case::none) gw::WriteUnixFileAtomically(path, before);
        std::string question;
        const AutostartChange change = ApplyLinuxAutostart(home.side, c.wanted, kExeUtf8, [&](const std::string& q) {
            question = q;
            return c.answer;
        });
        EXPECT_EQ(change, c.change) << c.name;
        EXPECT_EQ(!question.empty(), c.asked) << c.name << ": " << question;
        const std::optional<std::string> after = home.Entry();
        switch (c.after) {
            case Case::gone:
                EXPECT_EQ(after, std::nullopt) << c.name;
                break;
            case Case::oursAfter:
                EXPECT_EQ(after, AutostartDesktopEntry(home.side, kExeUtf8)) << c.name;
                break;
            case Case::untouched:
                EXPECT_EQ(after, before) << c.name;
                break;
        }
        // Must hold only where the launcher's own entry is left: a declined or untouched entry
        // does not count as autostart.
        EXPECT_EQ(LinuxAutostartNamesLauncher(home.side, kExeUtf8), c.after == Case::oursAfter) << c.name;
    }
}

}  // namespace

}  // namespace gw::desktop
