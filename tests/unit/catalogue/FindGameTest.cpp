/*
 * Checks how FindGame turns the game's registry key into a GameInstall. Each test sets up the key
 * itself, calls FindGame and compares the result or the error. The key is real and shared by the
 * process, so the fixture deletes it before and after each test. Whether the folder exists plays
 * no part here: the paths are plain text.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/ModScan.h"
#include "support/TestRegistry.h"
#include "system/Error.h"

namespace gw::catalogue {

namespace {

using namespace std::string_literals;

class FindGameTest : public testing::Test {
protected:
    void SetUp() override { gw::test::DeleteRegistryKey(gw::test::kGameKey); }
    void TearDown() override { gw::test::DeleteRegistryKey(gw::test::kGameKey); }
};

TEST_F(FindGameTest, ReadsTheInstallFolderAndLanguage) {
    struct Case {
        const char* installDir;  // nullptr: value missing
        const char* language;
        GameInstall game;
    };
    // The key's existence alone makes the game found. Without InstallDir the folder is empty and
    // the mods folder becomes just "\mods"; without Language the language stays empty, with no
    // default filled in.
    const Case cases[] = {
        {"C:\\Games\\BF2", "english", {true, "C:\\Games\\BF2\\mods", "C:\\Games\\BF2", "english"}},
        {"D:\\bf2\\", "German", {true, "D:\\bf2\\\\mods", "D:\\bf2\\", "German"}},  // joined as stored
        {"C:\\Games\\BF2", nullptr, {true, "C:\\Games\\BF2\\mods", "C:\\Games\\BF2", ""}},
        {nullptr, "english", {true, "\\mods", "", "english"}},
    };
    for (const Case& c : cases) {
        // Starts each case from no key, so a value left by the case before cannot stand in for one
        // that is meant to be missing.
        gw::test::DeleteRegistryKey(gw::test::kGameKey);
        gw::test::CreateRegistryKey(gw::test::kGameKey);
        if (c.installDir) gw::test::SetRegistryString(gw::test::kGameKey, "InstallDir", c.installDir);
        if (c.language) gw::test::SetRegistryString(gw::test::kGameKey, "Language", c.language);
        GameInstall game = FindGame();
        EXPECT_EQ(game.Found, c.game.Found) << c.installDir;
        EXPECT_EQ(game.ModsDir, c.game.ModsDir);
        EXPECT_EQ(game.GameDir, c.game.GameDir);
        EXPECT_EQ(game.Language, c.game.Language);
        EXPECT_EQ(game.Source, GameSource::Registry);
    }
}

TEST_F(FindGameTest, MissingKeyFindsNoGame) {
    GameInstall game = FindGame();
    EXPECT_FALSE(game.Found);
    EXPECT_EQ(game.ModsDir + game.GameDir + game.Language, "");
}

TEST_F(FindGameTest, ValueThatIsNotAStringRaises) {
    struct Case {
        const char* name;
        const char* other;
    };
    static constexpr Case cases[] = {{"InstallDir", "Language"}, {"Language", "InstallDir"}};
    for (const Case& c : cases) {
        gw::test::DeleteRegistryKey(gw::test::kGameKey);
        // The other value is a proper string, so the error can only be about the one under test.
        gw::test::SetRegistryString(gw::test::kGameKey, c.other, "english");
        // The s suffix keeps the embedded zeros and so gives the four bytes of a REG_DWORD; a
        // plain literal would end after the first byte.
        gw::test::SetRegistryValue(gw::test::kGameKey, c.name, REG_DWORD, "\x01\0\0\0"s);
        try {
            (void)FindGame();
            ADD_FAILURE() << c.name << " was read as a string";
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()), "Invalid data type for '"s + c.name + "'");
        }
    }
}

}  // namespace

}  // namespace gw::catalogue
