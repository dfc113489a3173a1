/*
 * Checks how a link scheme's registry key is written, read back, taken over and removed, using a
 * scratch tree under HKEY_CURRENT_USER. The fixture clears that tree before and after a test, so a
 * test can count on starting without the key. A test registers through RegisterLinks, or through
 * RegisterOther to play a foreign program, and then judges the result with ReadLinkRegistration,
 * NamesLauncher and direct reads of the key. Splitting a command line is tested apart from the
 * registry.
 */
#include <gtest/gtest.h>

#include <string>

#include "servers/LinkRegistration.h"
#include "system/Registry.h"

namespace gw::servers {

namespace {

// A scheme key of the tests' own under the current user, in place of Software\Classes\bf2.
constexpr const char* kTestRoot = "Software\\Gatewright Tests";
// Has to stay below kTestRoot, because that tree is what the fixture deletes.
constexpr const char* kKey = "Software\\Gatewright Tests\\Classes\\bf2";
constexpr const char* kCommandKey = "Software\\Gatewright Tests\\Classes\\bf2\\shell\\open\\command";
// The blank in the folder name makes quoting matter: unquoted, the first word would end at
// C:\Games\Gate.
constexpr const char* kExe = "C:\\Games\\Gate wright\\Gatewright.exe";

class LinkRegistrationTest : public testing::Test {
protected:
    // Results are ignored because the key is usually absent. RegDeleteKeyA refuses a key that
    // still has subkeys, so the tree below is deleted first.
    void SetUp() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
    }
    void TearDown() override { SetUp(); }

    // The edit verb lets a test tell a key replaced whole from one where just the open command was
    // overwritten.
    static void RegisterOther(const std::string& command) {
        gw::WriteRegistryText(HKEY_CURRENT_USER, kKey, "", "URL:Other");
        gw::WriteRegistryText(HKEY_CURRENT_USER, std::string(kKey) + "\\shell\\edit\\command", "", "edit.exe");
        gw::WriteRegistryText(HKEY_CURRENT_USER, kCommandKey, "", command);
    }
    static bool KeyExists(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
};

TEST(CommandProgram, TakesTheFirstWordOfACommand) {
    struct Case {
        const char* command;
        const char* program;
    };
    // A leading quote runs to the next quote, or to the end of the text if none follows. Without
    // quotes the word ends at the first blank, and leading blanks are skipped.
    const Case cases[] = {
        {"\"C:\\A B\\x.exe\" \"%1\"", "C:\\A B\\x.exe"},
        {"C:\\x.exe %1", "C:\\x.exe"},
        {"  \"C:\\x.exe\"", "C:\\x.exe"},
        {"\"C:\\unclosed.exe", "C:\\unclosed.exe"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(servers::CommandProgram(c.command), c.program) << c.command;
    EXPECT_EQ(servers::LinkCommandFor(kExe), "\"C:\\Games\\Gate wright\\Gatewright.exe\" \"%1\"");
}

TEST_F(LinkRegistrationTest, RegistersTheSchemeForTheLauncherAndReadsItBack) {
    EXPECT_FALSE(servers::ReadLinkRegistration(HKEY_CURRENT_USER, kKey).Exists);
    servers::RegisterLinks(HKEY_CURRENT_USER, kKey, kExe);
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kKey, ""), "URL:bf2 join link");
    // Windows knows a URL scheme by the presence of this value; its data may be empty.
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kKey, "URL Protocol"), "");
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kCommandKey, ""), servers::LinkCommandFor(kExe));
    const servers::LinkRegistration read = servers::ReadLinkRegistration(HKEY_CURRENT_USER, kKey);
    EXPECT_TRUE(read.Exists);
    EXPECT_EQ(read.Program, kExe);
    EXPECT_TRUE(servers::NamesLauncher(read, kExe));
    EXPECT_TRUE(servers::NamesLauncher(read, "c:\\games\\GATE WRIGHT\\gatewright.exe"));  // paths ignore case
    EXPECT_FALSE(servers::NamesLauncher(read, "C:\\Games\\Gatewright.exe"));
    EXPECT_FALSE(servers::NamesLauncher(read, ""));
}

TEST_F(LinkRegistrationTest, TakingOverReplacesTheOtherProgramsKeyWhole) {
    RegisterOther("\"C:\\Other\\other.exe\" \"%1\"");
    const servers::LinkRegistration before = servers::ReadLinkRegistration(HKEY_CURRENT_USER, kKey);
    EXPECT_EQ(before.Program, "C:\\Other\\other.exe");
    EXPECT_FALSE(servers::NamesLauncher(before, kExe));
    servers::RegisterLinks(HKEY_CURRENT_USER, kKey, kExe);
    EXPECT_TRUE(servers::NamesLauncher(servers::ReadLinkRegistration(HKEY_CURRENT_USER, kKey), kExe));
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kKey, ""), "URL:bf2 join link");
    EXPECT_FALSE(KeyExists(std::string(kKey) + "\\shell\\edit")) << "no verb of the other program is left to start it";
}

TEST_F(LinkRegistrationTest, UnregisteringRemovesOnlyTheLaunchersOwnRegistration) {
    // Nothing registered: nothing happens.
    EXPECT_NO_THROW(servers::UnregisterLinks(HKEY_CURRENT_USER, kKey, kExe));
    // Another program's stays.
    RegisterOther("other.exe %1");
    // The stored program reads as other.exe, which is not kExe, so the key is left alone.
    servers::UnregisterLinks(HKEY_CURRENT_USER, kKey, kExe);
    EXPECT_EQ(gw::ReadRegistryText(HKEY_CURRENT_USER, kCommandKey, ""), "other.exe %1");
    // Another copy of the launcher is another program too.
    servers::RegisterLinks(HKEY_CURRENT_USER, kKey, "D:\\Copy\\Gatewright.exe");
    // The file name is the same but the folder differs: the whole path decides.
    servers::UnregisterLinks(HKEY_CURRENT_USER, kKey, kExe);
    EXPECT_TRUE(servers::ReadLinkRegistration(HKEY_CURRENT_USER, kKey).Exists);
    // Its own goes, key and all.
    servers::RegisterLinks(HKEY_CURRENT_USER, kKey, kExe);
    servers::UnregisterLinks(HKEY_CURRENT_USER, kKey, kExe);
    EXPECT_FALSE(KeyExists(kKey));
    EXPECT_FALSE(servers::ReadLinkRegistration(HKEY_CURRENT_USER, kKey).Exists);
}

}  // namespace

}  // namespace gw::servers
