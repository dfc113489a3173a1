/*
 * These tests cover finding mods on disk and reporting those that could not be read. Each scan
 * test builds a mods folder in a temporary place, runs ScanMods over it and compares the folder
 * names in the catalogue, in order, with the expected list. ScanMods also returns the problems it
 * met, which ModProblemsText turns into a message for the user. FindListedMod answers for a single
 * folder without filling a catalogue. Files that must fail to open are held open by the test
 * itself while the call runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ModScan.h"
#include "support/TestFolder.h"
#include "system/Error.h"

namespace gw::catalogue {

namespace {

using Names = std::vector<std::string>;

TEST(SortFolderNames, SortsByTheLocaleIgnoringCaseAndKeepsTheFirstOfEqualNames) {
    struct Case {
        Names given;
        Names sorted;
    };
    // The second row tells locale order from byte order: "ab" comes before "a-b" although the
    // hyphen has the lower code, and the name starting with \xe4 sorts among the a's instead of
    // after "zz". Digits go character by character, so "10" precedes "2". Names that differ only
    // in case count as equal, and the one given first survives: "Ab" stays and "aB" goes.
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
    gw::test::TestFolder folder;
    // Needs the folder member above it to be initialised first.
    std::string modsDir = folder.MakeFolder("bf2\\mods");
    ModCatalogue catalogue;
    const LocalizedSearchSwitch searchOn = [] { return true; };

    // A complete mod: init.con and a Mod.desc whose title is the folder's name.
    void AddMod(const std::string& name, const std::string& initCon = "init.con",
                const std::string& modDesc = "Mod.desc") {
        folder.WriteFile("bf2\\mods\\" + name + "\\" + initCon, "rem init\r\n");
        folder.WriteFile("bf2\\mods\\" + name + "\\" + modDesc, "<title>" + name + " title</title>\r\n");
    }

    // Returns the names in catalogue order, so comparing the result checks order and count as well
    // as membership.
    [[nodiscard]] Names Folders() const {
        Names names;
        for (int i = 0; i < catalogue.Count(); ++i) names.push_back(catalogue[i].Folder);
        return names;
    }
};

TEST_F(ModScanTest, AppendsModsInTheOrderOfTheirSortedFolderNames) {
    // Created out of order, so the expected list can only come from sorting.
    for (const char* name : {"gamma", "alpha", "Beta"}) AddMod(name);
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(Folders(), (Names{"alpha", "Beta", "gamma"}));
    ASSERT_EQ(catalogue.Count(), 3);
    // The title shows that the record at this place was filled from its own folder, not merely
    // named after it.
    EXPECT_EQ(catalogue[1].Title, "Beta title");
}

// Each folder except "plain" breaks one condition: a hidden or system attribute, init.con being a
// folder, or one of the two files missing. "afile" is a plain file directly in the mods folder.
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
    // The names are written in sorted order above, so the same list serves as input and as
    // expected result.
    EXPECT_EQ(Folders(), names);
}

// An existing but empty mods folder is no error, unlike a missing one.
TEST_F(ModScanTest, EmptyModsFolderGivesNoMods) {
    ScanMods(catalogue, modsDir, "english", searchOn);
    EXPECT_EQ(catalogue.Count(), 0);
}

TEST_F(ModScanTest, MissingModsFolderRaisesAnErrorNamingIt) {
    const std::string fileInstead = folder.WriteFile("file\\mods", "");
    // The three paths are one whose parent does not exist, one where a file stands in place of the
    // folder, and one at the root of the current drive.
    for (const std::string& missing : {folder.Path() + "\\nogame\\mods", fileInstead, std::string("\\mods")}) {
        // The exception is caught by hand because its message is compared too. ADD_FAILURE records
        // a missing exception without leaving the loop, so the remaining paths are still tried.
        try {
            ScanMods(catalogue, missing, "english", searchOn);
            ADD_FAILURE() << missing << " was scanned";
        } catch (const gw::Error& error) {
            EXPECT_EQ(std::string(error.what()), "The Battlefield 2 mods folder \"" + missing + "\" was not found");
        }
    }
    EXPECT_EQ(catalogue.Count(), 0);
}

TEST_F(ModScanTest, A257thModIsIgnoredAndTheScanGoesOn) {
    Names names;
    // Creates one mod more than the catalogue can hold.
    for (int i = 0; i < ModCatalogue::MaxMods + 1; ++i) {
        char name[16];
        // The zero padding makes sorted order match creation order; without it "mod10" would sort
        // before "mod2" and a different mod would be the one left out.
        wsprintfA(name, "mod%03d", i);
        names.push_back(name);
        AddMod(name);
    }
    ScanMods(catalogue, modsDir, "english", searchOn);
    // The last name in sorted order is the one that finds no room.
    names.pop_back();
    EXPECT_EQ(Folders(), names);
}

// A broken mod used to end the scan, losing every mod after it: now it costs only
// itself, and the scan names it.
TEST_F(ModScanTest, ABrokenModCostsOnlyItselfAndTheScanGoesOn) {
    for (const char* name : {"alpha", "bravo", "echo"}) AddMod(name);
    // charlie and delta name their titles by key; charlie's only localization file is
    // held open by another program, delta's localization folder holds only a folder.
    for (const char* name : {"charlie", "delta"}) {
        const std::string mod = std::string("bf2\\mods\\") + name;
        folder.WriteFile(mod + "\\init.con", "");
        folder.WriteFile(mod + "\\Mod.desc", "<title>MODDESC_TITLE</title>\r\n<version>1.0</version>\r\n");
    }
    // WriteFile returns the full path, which is needed both to hold the file and to build the
    // expected message.
    const std::string text = folder.WriteFile("bf2\\mods\\charlie\\localization\\english\\mod.utxt", "");
    folder.MakeFolder("bf2\\mods\\delta\\localization\\english\\old");
    const std::string desc = modsDir + "\\bravo\\Mod.desc";
    // Both files must exist before they are held, and the holders must live until the scan is
    // over. As locals they are destroyed before the fixture's folder.
    gw::test::HeldOpen heldText(text);
    gw::test::HeldOpen heldDesc(desc);

    const std::vector<ModProblem> problems = ScanMods(catalogue, modsDir, "english", searchOn);
    // An unreadable Mod.desc removes bravo from the list, while an unreadable localization file
    // leaves charlie there with its key as title. Delta also keeps its key but is no problem,
    // since a sub-folder is simply skipped.
    EXPECT_EQ(Folders(), (Names{"alpha", "charlie", "delta", "echo"}));
    ASSERT_EQ(catalogue.Count(), 4);
    EXPECT_EQ(catalogue[1].Title, "MODDESC_TITLE");
    EXPECT_EQ(catalogue[1].Version, "1.0");
    EXPECT_EQ(catalogue[2].Title, "MODDESC_TITLE");
    const std::string sharing = gw::SystemErrorText(ERROR_SHARING_VIOLATION);
    // The last field tells whether the mod is still listed: false for bravo, true for charlie.
    EXPECT_EQ(problems, (std::vector<ModProblem>{
                            {"bravo", "Cannot open file \"" + desc + "\". " + sharing, false},
                            {"charlie", "Cannot open file \"" + text + "\". " + sharing, true},
                        }));
}

TEST(ModProblemsText, NamesEachModOnALineUpToTen) {
    // Builds numbered problems from 1 up; only the second is flagged as still listed, so exactly
    // one line gets the note in brackets.
    auto problems = [](int count) {
        std::vector<ModProblem> list;
        for (int i = 1; i <= count; ++i)
            list.push_back({"mod" + std::to_string(i), "Why " + std::to_string(i) + ".", i == 2});
        return list;
    };
    std::string ten = "Some mods could not be read:\nmod1: Why 1.\nmod2: Why 2. (shown without its localized texts)";
    for (int i = 3; i <= 10; ++i) ten += "\nmod" + std::to_string(i) + ": Why " + std::to_string(i) + ".";
    struct Case {
        int count;
        std::string text;
    };
    // Ten is the limit, so 10 problems need no closing line, 11 give "and 1 more", and 300 give
    // 300 - 10 = 290 more. No problems give an empty text without the heading.
    const Case cases[] = {
        {0, ""},
        {1, "Some mods could not be read:\nmod1: Why 1."},
        {10, ten},
        {11, ten + "\nand 1 more"},
        {300, ten + "\nand 290 more"},
    };
    for (const Case& c : cases) EXPECT_EQ(ModProblemsText(problems(c.count)), c.text) << c.count;
}

// A start from the command line looks at one mod's folder alone.
TEST_F(ModScanTest, FindListedModLooksAtThatFolderAlone) {
    for (const char* name : {"alpha", "Bravo", "hidden"}) AddMod(name);
    SetFileAttributesA((modsDir + "\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    folder.MakeFolder("bf2\\mods\\initfolder\\init.con");
    folder.WriteFile("bf2\\mods\\initfolder\\Mod.desc", "");
    folder.WriteFile("bf2\\mods\\descfolder\\init.con", "");
    folder.MakeFolder("bf2\\mods\\descfolder\\Mod.desc");
    folder.WriteFile("bf2\\mods\\nodesc\\init.con", "");
    // Neighbours that no scan could read, and alpha's own texts held: none is opened.
    gw::test::HeldOpen heldDesc(modsDir + "\\Bravo\\Mod.desc");
    // Alpha is still found below, because the lookup needs its Mod.desc to exist, not to be
    // readable.
    gw::test::HeldOpen heldAlpha(modsDir + "\\alpha\\Mod.desc");
    struct Case {
        const char* asked;
        std::optional<std::string> listed;
    };
    // The answer carries the spelling on disk, so "ALPHA" gives "alpha" and "bravo" gives "Bravo".
    // "alp*" must not match alpha as a wildcard, and an empty name must not be taken for the mods
    // folder itself.
    const Case cases[] = {
        {"alpha", "alpha"},           {"ALPHA", "alpha"},           {"bravo", "Bravo"},       {"hidden", std::nullopt},
        {"initfolder", std::nullopt}, {"descfolder", std::nullopt}, {"nodesc", std::nullopt}, {"charlie", std::nullopt},
        {"alp*", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindListedMod(modsDir, c.asked), c.listed) << c.asked;
    // A missing mod gives an empty result, but a missing mods folder throws, as it does in
    // ScanMods.
    EXPECT_THROW(FindListedMod(folder.Path() + "\\nogame\\mods", "alpha"), gw::Error);
}

}  // namespace

}  // namespace gw::catalogue
