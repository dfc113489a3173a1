#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/Mod.h"
#include "catalogue/ModScan.h"

namespace gw::catalogue {

namespace {

// Windows folds a folder's name one character at a time, by its own table of upper
// cases: "straße" and "strasse" are two folders, as are "æ" and "ae". A linguistic
// comparison, which takes them for one, would give a server's mod to the wrong folder.
TEST(SameModFolder, FoldsLetterCaseOneCharacterAtATimeAsTheFileSystemDoes) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    static constexpr Case cases[] = {
        {"fh2", "FH2", true},
        {"xPack", "XPACK", true},
        {"\xe4rger", "\xc4RGER", true},      // ä and Ä in code page 1252
        {"\xff", "\x9f", true},              // ÿ and Ÿ
        {"\x9a", "\x8a", true},              // š and Š
        {"\xfe\xf0", "\xde\xd0", true},      // þð and ÞÐ
        {"stra\xdf\x65", "strasse", false},  // ß is no "ss" in a folder's name
        {"\xe6", "ae", false},               // nor æ "ae"
        {"\xc6", "AE", false},               // nor Æ "AE"
        {"a\xad\x62", "ab", false},          // a soft hyphen is a character of the name
        {"co-op", "coop", false},
        {"\xe9", "e", false},  // an accent is part of the letter
        {"bf2", "bf2 ", false},
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(SameModFolder(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// The folders that only a linguistic comparison takes for one: a mod asked for by its
// folder is that folder's, and the listing keeps each.
TEST(FindModFolder, FindsTheFolderItselfNotALinguisticTwin) {
    ModCatalogue catalogue;
    for (const char* folder : {"strasse", "stra\xdf\x65", "ae"}) catalogue.Add(Mod("t", folder, "", "", ""));
    struct Case {
        const char* folder;
        int index;
    };
    const Case cases[] = {
        {"strasse", 0}, {"STRASSE", 0}, {"stra\xdf\x65", 1}, {"STRA\xdf\x45", 1}, {"\xe6", -1}, {"AE", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(FindModFolder(catalogue, c.folder), c.index) << c.folder;
}

TEST(SortFolderNames, KeepsFoldersThatOnlyALinguisticComparisonTakesForOne) {
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {{"strasse", "stra\xdf\x65", "STRASSE"}, {"strasse", "stra\xdf\x65"}},
        {{"\xe6", "ae", "AE"}, {"ae", "\xe6"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SortFolderNames(c.given), c.sorted) << testing::PrintToString(c.given);
}

}  // namespace

}  // namespace gw::catalogue
