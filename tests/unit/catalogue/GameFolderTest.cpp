/*
 * Checks the rules that decide which folder the game is played from, and the lookup of a mod by
 * its folder's name. The disk is made up: Disk holds sets of paths and hands out probes, which the
 * code under test calls where it would otherwise ask the file system. ChooseGame combines the
 * registry's answer, the setting and the launcher's folder, while the tests after it cover
 * relative paths, trailing backslashes and the checks for bf2.exe and mods one at a time. Paths
 * match by exact text, so the tests also fix the spelling that is asked for.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/GameFolder.h"
#include "catalogue/Mod.h"
#include "catalogue/ModScan.h"

namespace gw::catalogue {

namespace {

// What exists on a made-up disk; paths compared exactly.
struct Disk {
    std::set<std::string> files;
    std::set<std::string> folders;
    // The probe keeps a pointer to this Disk, so it may be used only while the Disk lives.
    [[nodiscard]] PathProbe FileProbe() const {
        return [this](const std::string& path) { return files.contains(path); };
    }
    [[nodiscard]] PathProbe FolderProbe() const {
        return [this](const std::string& path) { return folders.contains(path); };
    }
};

// Stands for what FindGame returns for an existing key. LostFolder is left at its empty default.
GameInstall Registry(const std::string& installDir, const std::string& language = "german") {
    return {true, installDir + "\\mods", installDir, language, GameSource::Registry};
}

GameInstall Found(const std::string& folder, const std::string& language, GameSource source) {
    return {true, folder + "\\mods", folder, language, source};
}

// No game: the language a chosen folder would get, and the folder that was lost.
GameInstall NotFound(const std::string& language, const std::string& lostFolder = "") {
    // Found, GameDir, ModsDir and Source keep their defaults, so the tests also compare these with
    // an untouched GameInstall.
    GameInstall none;
    none.Language = language;
    none.LostFolder = lostFolder;
    return none;
}

TEST(ChooseGame, TakesTheFirstRuleThatGivesAGame) {
    const std::string launcher = "C:\\Tools\\Gatewright";
    // Each folder holds a whole game; the registry's, when it holds bf2.exe, wins.
    const Disk all{{"E:\\Games\\BF2\\bf2.exe", "D:\\BF2\\bf2.exe", launcher + "\\bf2.exe"},
                   {"E:\\Games\\BF2\\mods", "D:\\BF2\\mods", launcher + "\\mods"}};
    // The game was moved from E: to D:, an uninstaller left the key behind.
    const Disk moved{{"D:\\BF2\\bf2.exe"}, {"D:\\BF2\\mods"}};
    const Disk besideOnly{{launcher + "\\bf2.exe"}, {launcher + "\\mods"}};
    const Disk besideWithoutMods{{launcher + "\\bf2.exe"}, {}};
    // The setting's folder lacks mods while the launcher's folder is complete, so the search has
    // to go on past the setting.
    const Disk settingWithoutMods{{"D:\\BF2\\bf2.exe", launcher + "\\bf2.exe"}, {launcher + "\\mods"}};
    const Disk registryWithoutMods{{"E:\\Games\\BF2\\bf2.exe"}, {}};
    const Disk settingGameOnly{{"D:\\BF2\\bf2.exe"}, {}};
    // Mods folders in three places but no bf2.exe: a mods folder alone must not count as a game.
    const Disk modsWithoutGame{{}, {launcher + "\\mods", "D:\\BF2\\mods", "E:\\Games\\BF2\\mods"}};
    // The setting ..\BF2 read from C:\Tools\Gatewright leads to C:\Tools\BF2, the only place this
    // disk has a game.
    const Disk relative{{"C:\\Tools\\BF2\\bf2.exe"}, {"C:\\Tools\\BF2\\mods"}};
    const Disk nothing{};
    const GameInstall noKey{};
    GameInstall keyWithoutFolder = Registry("");
    keyWithoutFolder.ModsDir = "\\mods";  // as FindGame joins it
    struct Case {
        const char* name;
        GameInstall registry;
        std::string setting;
        // A reference, so the disks have to be declared before the table and outlive it.
        const Disk& disk;
        GameInstall expected;
    };
    const Case cases[] = {
        {"registry", Registry("E:\\Games\\BF2"), "D:\\BF2", all, Registry("E:\\Games\\BF2")},
        // Only bf2.exe is asked of the registry's folder: a missing mods folder is told
        // by the scan.
        {"registry without mods folder", Registry("E:\\Games\\BF2"), "", registryWithoutMods,
         Registry("E:\\Games\\BF2")},
        {"registry without language", Registry("E:\\Games\\BF2", ""), "", all, Registry("E:\\Games\\BF2", "english")},
        {"key without folder", keyWithoutFolder, "D:\\BF2", all, Found("D:\\BF2", "german", GameSource::Setting)},
        // A key naming a folder without bf2.exe gives way, and its language stays.
        {"registry folder lost, setting", Registry("E:\\Games\\BF2"), "D:\\BF2", moved,
         Found("D:\\BF2", "german", GameSource::Setting)},
        {"registry folder lost, beside", Registry("E:\\Games\\BF2", ""), "", besideOnly,
         Found(launcher, "english", GameSource::LauncherFolder)},
        {"registry folder lost, nothing else", Registry("E:\\Games\\BF2"), "", nothing,
         NotFound("german", "E:\\Games\\BF2")},
        {"registry and setting lost", Registry("E:\\Games\\BF2"), "D:\\Old\\", nothing, NotFound("german", "D:\\Old")},
        {"setting", noKey, "D:\\BF2", all, Found("D:\\BF2", "english", GameSource::Setting)},
        {"setting with trailing backslash", noKey, "D:\\BF2\\\\", all,
         Found("D:\\BF2", "english", GameSource::Setting)},
        {"relative setting", noKey, "..\\BF2", relative, Found("C:\\Tools\\BF2", "english", GameSource::Setting)},
        {"setting without bf2.exe", noKey, "D:\\BF2", besideOnly,
         Found(launcher, "english", GameSource::LauncherFolder)},
        {"setting without mods folder", noKey, "D:\\BF2", settingWithoutMods,
         Found(launcher, "english", GameSource::LauncherFolder)},
        // bf2.exe is there: nothing was lost, the folder only lacks its mods.
        {"setting without mods folder, nothing else", noKey, "D:\\BF2", settingGameOnly, NotFound("english")},
        {"setting lost", noKey, "D:\\BF2", nothing, NotFound("english", "D:\\BF2")},
        {"no setting", noKey, "", besideOnly, Found(launcher, "english", GameSource::LauncherFolder)},
        {"beside without mods folder", noKey, "", besideWithoutMods, NotFound("english")},
        {"mods folders without bf2.exe", noKey, "", modsWithoutGame, NotFound("english")},
        {"nothing", noKey, "", nothing, NotFound("english")},
    };
    for (const Case& c : cases) {
        // The setting is passed as a function and not as a text, which lets ChooseGame leave it
        // unread.
        const GameInstall game = ChooseGame(
            c.registry, [&] { return c.setting; }, launcher, c.disk.FileProbe(), c.disk.FolderProbe());
        EXPECT_EQ(game.Found, c.expected.Found) << c.name;
        EXPECT_EQ(game.ModsDir, c.expected.ModsDir) << c.name;
        EXPECT_EQ(game.GameDir, c.expected.GameDir) << c.name;
        EXPECT_EQ(game.Language, c.expected.Language) << c.name;
        EXPECT_EQ(game.Source, c.expected.Source) << c.name;
        // LostFolder is filled only when no game is found: a lost registry folder is not mentioned
        // once the setting or the launcher's folder gives a game.
        EXPECT_EQ(game.LostFolder, c.expected.LostFolder) << c.name;
    }
}

// The counter runs on through the three calls, so each step also shows that the setting is read at
// most once per call.
TEST(ChooseGame, ReadsTheSettingOnlyWhenTheRegistryNamesNoFolderWithTheGame) {
    int asked = 0;
    const auto setting = [&] {
        ++asked;
        return std::string();
    };
    // There is no mods folder on this disk, yet the registry's folder still wins without a look at
    // the setting.
    const Disk game{{"E:\\BF2\\bf2.exe"}, {}};
    ChooseGame(Registry("E:\\BF2"), setting, "C:\\x", game.FileProbe(), game.FolderProbe());
    EXPECT_EQ(asked, 0);
    ChooseGame(Registry("E:\\Moved"), setting, "C:\\x", game.FileProbe(), game.FolderProbe());
    EXPECT_EQ(asked, 1);
    ChooseGame(GameInstall{}, setting, "C:\\x", game.FileProbe(), game.FolderProbe());
    EXPECT_EQ(asked, 2);
}

TEST(ResolveGameDir, ReadsARelativeFolderAgainstTheLaunchersFolder) {
    struct Case {
        const char* setting;
        const char* exeFolder;
        const char* folder;
    };
    // Only a folder with neither a drive nor a leading backslash is joined to the launcher's, and
    // an empty setting stays empty. Going up stops at the root: from C:\Tools\Gatewright two steps
    // reach C:\, the third changes nothing, and ..\..\..\BF2 gives C:\BF2. On a network path the
    // share is the root, so it is never cut off.
    const Case cases[] = {
        {"D:\\Games\\BF2", "C:\\Tools\\Gatewright", "D:\\Games\\BF2"},
        {"\\Games\\BF2", "C:\\Tools\\Gatewright", "\\Games\\BF2"},
        {"\\\\server\\share\\BF2", "C:\\Tools", "\\\\server\\share\\BF2"},
        {"D:BF2", "C:\\Tools", "D:BF2"},  // names a drive: left to the system
        {"", "C:\\Tools", ""},
        {"BF2", "C:\\Tools\\Gatewright", "C:\\Tools\\Gatewright\\BF2"},
        {"BF2", "C:\\Tools\\Gatewright\\", "C:\\Tools\\Gatewright\\BF2"},
        {".\\Game\\.\\BF2\\", "C:\\Tools", "C:\\Tools\\Game\\BF2"},
        {"..\\BF2", "C:\\Tools\\Gatewright", "C:\\Tools\\BF2"},
        {"../../BF2", "C:\\Tools\\Gatewright", "C:\\BF2"},
        {"..\\..\\..\\BF2", "C:\\Tools\\Gatewright", "C:\\BF2"},
        {"..", "C:\\Tools", "C:\\"},
        {"..\\..\\BF2", "\\\\server\\share\\Tools", "\\\\server\\share\\BF2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveGameDir(c.setting, c.exeFolder), c.folder) << c.setting << " in " << c.exeFolder;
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
        // A language that is passed in replaces the default "english" checked above.
        EXPECT_EQ(GameInFolder(c.folder, GameSource::Chosen, "german").Language, "german");
    }
    const Disk disk{{"D:\\Games\\BF2\\bf2.exe"}, {}};
    // The probe knows only D:\Games\BF2\bf2.exe, so this holds only if the trailing backslash is
    // dropped before the name is joined.
    EXPECT_TRUE(HoldsGame("D:\\Games\\BF2\\", disk.FileProbe()));
    EXPECT_FALSE(HoldsGame("D:\\Games", disk.FileProbe()));
    EXPECT_FALSE(HoldsGame("", disk.FileProbe()));
    const Disk whole{{"D:\\Games\\BF2\\bf2.exe"}, {"D:\\Games\\BF2\\mods"}};
    EXPECT_TRUE(HoldsGameAndMods("D:\\Games\\BF2\\", whole.FileProbe(), whole.FolderProbe()));
    // The first disk has bf2.exe but no mods folder, which is enough for HoldsGame and not for
    // HoldsGameAndMods.
    EXPECT_FALSE(HoldsGameAndMods("D:\\Games\\BF2", disk.FileProbe(), disk.FolderProbe()));
    EXPECT_FALSE(HoldsGameAndMods("D:\\Games", whole.FileProbe(), whole.FolderProbe()));
}

TEST(FindModFolder, ComparesAsTheListOrdersNames) {
    ModCatalogue catalogue;
    // The hex escape ends at the r because that is no hex digit; a letter from a to f there would
    // be read as part of the number.
    for (const char* folder : {"alpha", "Bravo Mod", "\xC4rger"})  // Ärger in code page 1252
        catalogue.Add(Mod("t", folder, "", "", ""));
    struct Case {
        const char* folder;
        int index;
    };
    // The result is the position in the catalogue, or -1. Case is ignored beyond ASCII too, since
    // 0xC4 and 0xE4 are the two cases of one letter. The whole name has to match: "bravo" does not
    // find "Bravo Mod", and the blank in "alpha " is not trimmed.
    const Case cases[] = {
        {"alpha", 0}, {"ALPHA", 0}, {"bravo mod", 1}, {"\xE4rger", 2}, {"bravo", -1}, {"alpha ", -1}, {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FindModFolder(catalogue, c.folder), c.index) << c.folder;
}

}  // namespace

}  // namespace gw::catalogue
