#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/ModScan.h"
#include "support/TestFolder.h"
#include "system/Error.h"

namespace {

using Names = std::vector<std::string>;

TEST(SortFolderNames, SortsByTheLocaleIgnoringCaseAndKeepsTheFirstOfEqualNames) {
    struct Case {
        Names given;
        Names sorted;
    };
    const Case cases[] = {
        {{"gamma", "Beta", "alpha"}, {"alpha", "Beta", "gamma"}},
        {{"zz", "Zeta",
          "\xe4"
          "bc",
          "alpha", "a-b", "ab", "2", "10", "_x"},
         {"_x", "10", "2", "ab", "a-b",
          "\xe4"
          "bc",
          "alpha", "Zeta", "zz"}},
        {{"Alpha", "alpha", "ALPHA"}, {"Alpha"}},
        {{"b", "Ab", "aB"}, {"Ab", "b"}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SortFolderNames(c.given), c.sorted) << testing::PrintToString(c.given);
}

// A game folder with its mods folder in a fresh temp folder.
class ModScanTest : public testing::Test {
protected:
    gwtest::TestFolder folder;
    std::string modsDir = folder.MakeFolder("bf2\\mods");
    CModManager catalogue;
    const LocalizedSearchSwitch searchOn = [] { return true; };

    // A complete mod: init.con and a Mod.desc whose title is the folder's name.
    void AddMod(const std::string& name, const std::string& initCon = "init.con",
                const std::string& modDesc = "Mod.desc") {
        folder.WriteFile("bf2\\mods\\" + name + "\\" + initCon, "rem init\r\n");
        folder.WriteFile("bf2\\mods\\" + name + "\\" + modDesc, "<title>" + name + " title</title>\r\n");
    }

    [[nodiscard]] Names Folders() const {
        Names names;
        for (int i = 0; i < catalogue.Count; ++i) names.push_back(catalogue.Mods[i]->Folder);
        return names;
    }
};

TEST_F(ModScanTest, AppendsModsInTheOrderOfTheirSortedFolderNames) {
    for (const char* name : {"gamma", "alpha", "Beta"}) AddMod(name);
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(Folders(), (Names{"alpha", "Beta", "gamma"}));
    ASSERT_EQ(catalogue.Count, 3);
    EXPECT_EQ(catalogue.Mods[1]->Title, "Beta title");
}

TEST_F(ModScanTest, ListsOnlyVisibleFoldersHoldingAnInitConFileAndAModDesc) {
    AddMod("plain");
    AddMod("hidden");
    SetFileAttributesA((modsDir + "\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    AddMod("system");
    SetFileAttributesA((modsDir + "\\system").c_str(), FILE_ATTRIBUTE_SYSTEM);
    folder.MakeFolder("bf2\\mods\\initfolder\\init.con");
    folder.WriteFile("bf2\\mods\\initfolder\\Mod.desc", "<title>x</title>");
    folder.WriteFile("bf2\\mods\\noinit\\Mod.desc", "<title>x</title>");
    folder.WriteFile("bf2\\mods\\nodesc\\init.con", "");
    folder.WriteFile("bf2\\mods\\afile", "<title>x</title>");
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(Folders(), Names{"plain"});
}

TEST_F(ModScanTest, FindsTheFilesWhateverTheCaseOfTheirNames) {
    AddMod("lower", "init.con", "mod.desc");
    AddMod("mixed", "Init.con", "Mod.desc");
    AddMod("upper", "INIT.CON", "MOD.DESC");
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(Folders(), (Names{"lower", "mixed", "upper"}));
}

TEST_F(ModScanTest, ListsModsNamedLikePartsOfTheInstallPath) {
    // The mods folder is ...\bf2\mods: mods called bf2 or mods, or a letter of the
    // path, are still mods.
    const Names names = {"b", "bf2", "gw-test", "m", "mods", "s"};
    for (const std::string& name : names) AddMod(name);
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(Folders(), names);
}

TEST_F(ModScanTest, EmptyModsFolderGivesNoMods) {
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(catalogue.Count, 0);
}

TEST_F(ModScanTest, MissingModsFolderRaisesAnErrorNamingIt) {
    const std::string fileInstead = folder.WriteFile("file\\mods", "");
    for (const std::string& missing : {folder.Path() + "\\nogame\\mods", fileInstead, std::string("\\mods")}) {
        try {
            ScanMods(catalogue, missing, "english", searchOn);
            ADD_FAILURE() << missing << " was scanned";
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()), "The Battlefield 2 mods folder \"" + missing + "\" was not found");
        }
    }
    EXPECT_EQ(catalogue.Count, 0);
}

TEST_F(ModScanTest, A257thModIsIgnoredAndTheScanGoesOn) {
    Names names;
    for (int i = 0; i < CModManager::MaxMods + 1; ++i) {
        char name[16];
        wsprintfA(name, "mod%03d", i);
        names.push_back(name);
        AddMod(name);
    }
    ScanMods(catalogue, modsDir, "english", searchOn);
    names.pop_back();
    EXPECT_EQ(Folders(), names);
}

TEST_F(ModScanTest, UnreadableModDescEndsTheScanKeepingTheModsBeforeIt) {
    for (const char* name : {"alpha", "beta", "gamma"}) AddMod(name);
    const std::string locked = modsDir + "\\beta\\Mod.desc";
    // Another program holds the file open without sharing it.
    HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::string message;
    try {
        ScanMods(catalogue, modsDir, "english", searchOn);
    } catch (const gw::Error& error) {
        message = error.what();
    }
    CloseHandle(holder);
    EXPECT_EQ(message, "Cannot open file \"" + locked + "\". " + gw::SystemErrorText(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Folders(), Names{"alpha"});
}

}  // namespace
