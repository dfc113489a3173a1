#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/GameFolder.h"
#include "catalogue/Mod.h"
#include "catalogue/ModScan.h"

namespace {

// What exists on a made-up disk; paths compared exactly.
struct Disk {
    std::set<std::string> files;
    std::set<std::string> folders;
    [[nodiscard]] PathProbe FileProbe() const {
        return [this](const std::string& path) { return files.contains(path); };
    }
    [[nodiscard]] PathProbe FolderProbe() const {
        return [this](const std::string& path) { return folders.contains(path); };
    }
};

GameInstall Registry(const std::string& installDir) {
    return {true, installDir + "\\mods", installDir, "german", GameSource::Registry};
}

TEST(ChooseGame, TakesTheFirstRuleThatGivesAGame) {
    const std::string launcher = "C:\\Tools\\Gatewright";
    // Both folders hold a game; the registry's, when it names one, wins over both.
    const Disk both{{"D:\\BF2\\bf2.exe", launcher + "\\bf2.exe"}, {"D:\\BF2\\mods", launcher + "\\mods"}};
    const Disk besideOnly{{launcher + "\\bf2.exe"}, {launcher + "\\mods"}};
    const Disk besideWithoutMods{{launcher + "\\bf2.exe"}, {}};
    const Disk modsWithoutGame{{}, {launcher + "\\mods", "D:\\BF2\\mods"}};
    const Disk nothing{};
    struct Case {
        const char* name;
        GameInstall registry;
        std::string setting;
        const Disk& disk;
        GameInstall expected;
    };
    const Case cases[] = {
        {"registry", Registry("E:\\Games\\BF2"), "D:\\BF2", both, Registry("E:\\Games\\BF2")},
        // A key without an install folder names no game.
        {"key without folder",
         {true, "\\mods", "", "german", GameSource::Registry},
         "D:\\BF2",
         both,
         {true, "D:\\BF2\\mods", "D:\\BF2", "english", GameSource::Setting}},
        {"setting", GameInstall{}, "D:\\BF2", both, {true, "D:\\BF2\\mods", "D:\\BF2", "english", GameSource::Setting}},
        {"setting with trailing backslash",
         GameInstall{},
         "D:\\BF2\\\\",
         both,
         {true, "D:\\BF2\\mods", "D:\\BF2", "english", GameSource::Setting}},
        {"setting without bf2.exe",
         GameInstall{},
         "D:\\BF2",
         besideOnly,
         {true, launcher + "\\mods", launcher, "english", GameSource::LauncherFolder}},
        {"no setting",
         GameInstall{},
         "",
         besideOnly,
         {true, launcher + "\\mods", launcher, "english", GameSource::LauncherFolder}},
        {"beside without mods folder", GameInstall{}, "", besideWithoutMods, GameInstall{}},
        {"mods folders without bf2.exe", GameInstall{}, "D:\\BF2", modsWithoutGame, GameInstall{}},
        {"nothing", GameInstall{}, "", nothing, GameInstall{}},
    };
    for (const Case& c : cases) {
        const GameInstall game = ChooseGame(
            c.registry, [&] { return c.setting; }, launcher, c.disk.FileProbe(), c.disk.FolderProbe());
        EXPECT_EQ(game.Found, c.expected.Found) << c.name;
        EXPECT_EQ(game.ModsDir, c.expected.ModsDir) << c.name;
        EXPECT_EQ(game.GameDir, c.expected.GameDir) << c.name;
        EXPECT_EQ(game.Language, c.expected.Language) << c.name;
        EXPECT_EQ(game.Source, c.expected.Source) << c.name;
    }
}

TEST(ChooseGame, ReadsTheSettingOnlyWhenTheRegistryNamesNoGame) {
    int asked = 0;
    const auto setting = [&] {
        ++asked;
        return std::string();
    };
    const Disk nothing{};
    ChooseGame(Registry("E:\\BF2"), setting, "C:\\x", nothing.FileProbe(), nothing.FolderProbe());
    EXPECT_EQ(asked, 0);
    ChooseGame(GameInstall{}, setting, "C:\\x", nothing.FileProbe(), nothing.FolderProbe());
    EXPECT_EQ(asked, 1);
}

TEST(GameInFolder, DropsTrailingBackslashesButKeepsADrivesRoot) {
    struct Case {
        const char* folder;
        const char* gameDir;
        const char* modsDir;
    };
    const Case cases[] = {
        {"D:\\Games\\BF2", "D:\\Games\\BF2", "D:\\Games\\BF2\\mods"},
        {"D:\\Games\\BF2\\", "D:\\Games\\BF2", "D:\\Games\\BF2\\mods"},
        {"\\\\server\\share\\BF2\\", "\\\\server\\share\\BF2", "\\\\server\\share\\BF2\\mods"},
        {"D:\\", "D:\\", "D:\\\\mods"},
    };
    for (const Case& c : cases) {
        const GameInstall game = GameInFolder(c.folder, GameSource::Chosen);
        EXPECT_EQ(game.GameDir, c.gameDir) << c.folder;
        EXPECT_EQ(game.ModsDir, c.modsDir) << c.folder;
        EXPECT_EQ(game.Language, "english");
        EXPECT_TRUE(game.Found);
    }
    const Disk disk{{"D:\\Games\\BF2\\bf2.exe"}, {}};
    EXPECT_TRUE(HoldsGame("D:\\Games\\BF2\\", disk.FileProbe()));
    EXPECT_FALSE(HoldsGame("D:\\Games", disk.FileProbe()));
    EXPECT_FALSE(HoldsGame("", disk.FileProbe()));
}

TEST(FindModFolder, ComparesAsTheListOrdersNames) {
    CModManager catalogue;
    for (const char* folder : {"alpha", "Bravo Mod", "\xC4rger"})  // Ärger in code page 1252
        catalogue.AddMod(new CMod("t", folder, "", "", ""));
    struct Case {
        const char* folder;
        int index;
    };
    const Case cases[] = {
        {"alpha", 0}, {"ALPHA", 0}, {"bravo mod", 1}, {"\xE4rger", 2}, {"bravo", -1}, {"alpha ", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindModFolder(catalogue, c.folder), c.index) << c.folder;
}

}  // namespace
