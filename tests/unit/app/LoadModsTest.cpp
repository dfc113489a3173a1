#include <gtest/gtest.h>

#include <string>

#include "app/LauncherController.h"
#include "support/TestFolder.h"
#include "support/TestRegistry.h"
#include "system/Error.h"

namespace gw::app {

namespace {

class LoadModsTest : public testing::Test {
protected:
    void SetUp() override { gw::test::DeleteRegistryKey(gw::test::kGameKey); }
    void TearDown() override { gw::test::DeleteRegistryKey(gw::test::kGameKey); }

    // A registry folder counts only with the game's program in it: a stand-in one.
    void RegisterGame(const std::string& installDir) {
        folder.WriteFile(installDir.substr(folder.Path().size() + 1) + "\\bf2.exe", "");
        gw::test::SetRegistryString(gw::test::kGameKey, "InstallDir", installDir);
        gw::test::SetRegistryString(gw::test::kGameKey, "Language", "german");
    }

    gw::test::TestFolder folder;
    LauncherController form;
};

TEST_F(LoadModsTest, MissingGameKeyLeavesEverythingEmptyWithoutScanning) {
    form.LoadMods();
    EXPECT_EQ(form.ModsDir + form.GameDir + form.Language, "");
    EXPECT_EQ(form.Catalogue.Count(), 0);
}

TEST_F(LoadModsTest, RegisteredGameFillsTheFieldsAndTheCatalogue) {
    const std::string game = folder.MakeFolder("Battlefield 2");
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
    EXPECT_EQ(form.Catalogue[1].Version, " 1.5");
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
    EXPECT_EQ(form.GameDir, game);
    EXPECT_EQ(form.Catalogue.Count(), 0);
}

}  // namespace

}  // namespace gw::app
