#include <gtest/gtest.h>

#include <string>

#include "app/GameChoice.h"
#include "settings/Settings.h"
#include "support/TestFolder.h"
#include "system/FileSystem.h"

namespace {

TEST(AcceptChosenGameFolder, StoresAndUsesAFolderWithTheGameAndRefusesOthers) {
    gwtest::TestFolder folder;
    const std::string game = folder.MakeFolder("Battlefield 2");
    folder.WriteFile("Battlefield 2\\bf2.exe", "");
    const std::string empty = folder.MakeFolder("Downloads");
    CSettings settings(folder.Path() + "\\settings.ini");
    const std::string firstStart = gw::ReadFileBytes(settings.Ini.Path());

    EXPECT_EQ(AcceptChosenGameFolder(empty, settings, gw::FileExists), std::nullopt);
    EXPECT_EQ(gw::ReadFileBytes(settings.Ini.Path()), firstStart) << "nothing stored";

    const std::optional<GameInstall> chosen = AcceptChosenGameFolder(game + "\\", settings, gw::FileExists);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->Found);
    EXPECT_EQ(chosen->GameDir, game);
    EXPECT_EQ(chosen->ModsDir, game + "\\mods");
    EXPECT_EQ(chosen->Language, "english");
    EXPECT_EQ(chosen->Source, GameSource::Chosen);
    // The next start finds it through the setting.
    EXPECT_EQ(CSettings(settings.Ini.Path()).ReadGameDir(), game);
    EXPECT_EQ(CSettings(settings.Ini.Path()).Values, settings.Values);
}

}  // namespace
