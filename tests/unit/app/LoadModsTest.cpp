/*
 * Runs LauncherController::LoadMods against a game made of small files in a temporary folder. The
 * fixture points the registry key and LOCALAPPDATA at that folder, so a test has to create its
 * files and call RegisterGame before it loads. The cases cover no game, a game with mods, texts
 * served from the cache and a game without its mods folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/LauncherController.h"
#include "support/TestFolder.h"
#include "support/TestRegistry.h"
#include "support/Utf16.h"
#include "system/Error.h"

namespace gw::app {

namespace {

class LoadModsTest : public testing::Test {
protected:
    // The localization cache goes to the test's own folder, not the prefix's.
    void SetUp() override {
        // Removed before as well as after each test, so a key left by an interrupted run cannot
        // pass for this test's game.
        gw::test::DeleteRegistryKey(gw::test::kGameKey);
        hadLocalAppData = GetEnvironmentVariableA("LOCALAPPDATA", savedLocalAppData, sizeof savedLocalAppData) > 0;
        SetEnvironmentVariableA("LOCALAPPDATA", folder.MakeFolder("local").c_str());
    }
    void TearDown() override {
        gw::test::DeleteRegistryKey(gw::test::kGameKey);
        // A null value deletes the variable, so one that was absent before is absent again instead
        // of being left empty.
        SetEnvironmentVariableA("LOCALAPPDATA", hadLocalAppData ? savedLocalAppData : nullptr);
    }

    // A registry folder counts only with the game's program in it: a stand-in one.
    void RegisterGame(const std::string& installDir) {
        // WriteFile takes a path relative to the test's folder, so that folder and the backslash
        // after it are cut off the front. installDir therefore has to lie inside it.
        folder.WriteFile(installDir.substr(folder.Path().size() + 1) + "\\bf2.exe", "");
        gw::test::SetRegistryString(gw::test::kGameKey, "InstallDir", installDir);
        gw::test::SetRegistryString(gw::test::kGameKey, "Language", "german");
    }

    gw::test::TestFolder folder;
    // Built before SetUp runs, when LOCALAPPDATA still has its old value; the cache's place must
    // be looked up during LoadMods for it to land in the test's folder.
    LauncherController form;
    char savedLocalAppData[MAX_PATH] = {};
    bool hadLocalAppData = false;
};

TEST_F(LoadModsTest, MissingGameKeyLeavesEverythingEmptyWithoutScanning) {
    form.LoadMods();
    EXPECT_EQ(form.ModsDir + form.GameDir + form.Language, "");
    EXPECT_EQ(form.Catalogue.Count(), 0);
}

TEST_F(LoadModsTest, RegisteredGameFillsTheFieldsAndTheCatalogue) {
    const std::string game = folder.MakeFolder("Battlefield 2");
    // Written in the opposite order to the one expected below, so the catalogue cannot pass by
    // keeping the order of creation.
    for (const char* mod : {"xpack", "bf2"}) {
        folder.WriteFile("Battlefield 2\\mods\\" + std::string(mod) + "\\Init.con", "");
        folder.WriteFile("Battlefield 2\\mods\\" + std::string(mod) + "\\Mod.desc", "<version>BF2 1.5</version>");
    }
    RegisterGame(game);
    form.LoadMods();
    EXPECT_EQ(form.ModsDir, game + "\\mods");
    EXPECT_EQ(form.GameDir, game);
    EXPECT_EQ(form.Language, "german");
    ASSERT_EQ(form.Catalogue.Count(), 2);
    EXPECT_EQ(form.Catalogue[0].Folder, "bf2");
    EXPECT_EQ(form.Catalogue[1].Folder, "xpack");
    EXPECT_EQ(form.Catalogue[1].Version, "1.5");
}

// The scan keeps the texts it found in the player's cache, and the next start takes
// them from there: the localization file held open does not stop it.
TEST_F(LoadModsTest, TheLocalizedTextsOfOneStartServeTheNext) {
    const std::string game = folder.MakeFolder("Battlefield 2");
    folder.WriteFile("Battlefield 2\\mods\\fh\\init.con", "");
    folder.WriteFile("Battlefield 2\\mods\\fh\\Mod.desc", "<title>MODDESC_FH_TITLE</title>");
    const std::string utxt = folder.WriteFile("Battlefield 2\\mods\\fh\\localization\\german\\fh.utxt",
                                              gw::test::Utf16(L"MODDESC_FH_TITLE FH"));
    RegisterGame(game);
    form.LoadMods();
    ASSERT_EQ(form.Catalogue.Count(), 1);
    EXPECT_EQ(form.Catalogue[0].Title, "FH");
    EXPECT_NE(GetFileAttributesA((folder.Path() + "\\local\\Pellworth\\Gatewright\\localization.cache").c_str()),
              INVALID_FILE_ATTRIBUTES);
    const gw::test::HeldOpen held(utxt);
    // A new controller shares no memory with the first, so its title can come only from disk. The
    // empty ModProblems shows that the held file did not even cause a complaint.
    LauncherController next;
    next.LoadMods();
    ASSERT_EQ(next.Catalogue.Count(), 1);
    EXPECT_EQ(next.Catalogue[0].Title, "FH");
    EXPECT_TRUE(next.ModProblems.empty());
}

TEST_F(LoadModsTest, MissingModsFolderRaisesAfterTheGameWasFound) {
    const std::string game = folder.MakeFolder("Battlefield 2");
    RegisterGame(game);
    try {
        form.LoadMods();
        ADD_FAILURE() << "a missing mods folder was scanned";
    } catch (const gw::Error& error) {
        EXPECT_EQ(std::string(error.what()), "The Battlefield 2 mods folder \"" + game + "\\mods\" was not found");
    }
    // The game's fields are filled before the mods folder is looked for, so they remain set after
    // the error while the catalogue stays empty.
    EXPECT_EQ(form.GameDir, game);
    EXPECT_EQ(form.Catalogue.Count(), 0);
}

}  // namespace

}  // namespace gw::app
