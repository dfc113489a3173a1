/*
 * Checks how the text of a mod's description file becomes a catalogue record. The first tests work
 * on strings alone: ModDescText turns the bytes into ANSI text, and ParseModDesc returns the
 * values it finds as one list per field. The fixture tests at the end write real files under a
 * temporary mods folder and let ReadModDesc append to a ModCatalogue, where a list of several
 * values shrinks to a single one and a missing title is filled in. Many tests loop over a table of
 * cases and print the case's label or input, so that a failure names its row.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "catalogue/ModDesc.h"
#include "catalogue/ModScan.h"
#include "support/TestFolder.h"

namespace gw::catalogue {

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct ParseCase {
    const char* what;
    // A std::string and not a char pointer, because some cases carry NUL bytes; those literals
    // need the s suffix, without which the text would stop at the first NUL before the test began.
    std::string file;
    // The cases fill these four lists by position and all have the same type, so a value put in
    // the wrong place still compiles and is compared with another field.
    Lines descriptions, versions, urls, titles;
};

// A value is its whole line less the field's own tags, trimmed at the ends. For the version, "BF2"
// goes as well: "<version>1 BF2 2</version>" becomes "1 BF2 2" and then "1  2", with both inner
// blanks kept. Since only a field's own tags go, a line with a title and a version lands in both
// lists, each time with the other field's tags still in it.
TEST(ParseModDesc, TakesEachFieldFromTheLinesCarryingItsTag) {
    // An empty list says that no line carried the tag, while a list holding "" says that a line
    // did and nothing was left of it, as with "<version>BF2 \t</version>". Where a case expects
    // converted text, the bytes are those of code page 1252, such as \xdc for U+00DC.
    const ParseCase cases[] = {
        {"a typical file",
         "<?xml version=\"1.0\"?>\r\n<mod>\r\n  <title>Forgotten Hope</title>\r\n  <version>2.4</version>\r\n"
         "  <url>http://fh.invalid/</url>\r\n  <desc>WW2 for BF2</desc>\r\n</mod>\r\n",
         {"WW2 for BF2"},
         {"2.4"},
         {"http://fh.invalid/"},
         {"Forgotten Hope"}},
        {"text around the tags stays",
         "Name: <title>Best Mod</title> (beta)  \r\n",
         {},
         {},
         {},
         {"Name: Best Mod (beta)"}},
        {"upper-case tags are recognised but not removed",
         "<TITLE>Loud</TITLE>\r\n<Desc>Mixed</Desc>\r\n",
         {"<Desc>Mixed</Desc>"},
         {},
         {},
         {"<TITLE>Loud</TITLE>"}},
        {"two fields on one line keep each other's tags",
         "<title>T</title><version>1.0</version>\r\n",
         {},
         {"<title>T</title>1.0"},
         {},
         {"T<version>1.0</version>"}},
        {"every line carrying a field gives a value",
         "<title>First</title>\r\n<title>Second</title>\r\n",
         {},
         {},
         {},
         {"First", "Second"}},
        {"every BF2 leaves the version, exactly, and what stays is trimmed",
         "<version>BF2 1.5</version>\n<version>bf2 1.5</version>\n<version>BF21.5BF2</version>\n"
         "<version> 1.0 BF2</version>\n<version>BF2 \t</version>\n<version>1 BF2 2</version>\n",
         {},
         {"1.5", "bf2 1.5", "1.5", "1.0", "", "1  2"},
         {},
         {}},
        {"BF2 stays in other fields", "<title>BF2 Classic</title>\n", {}, {}, {}, {"BF2 Classic"}},
        {"a file saved as UTF-16 ends at its first NUL",
         "\xff\xfe<\0t\0i\0t\0l\0e\0>\0X\0<\0/\0t\0i\0t\0l\0e\0>\0"s,
         {},
         {},
         {},
         {}},
        {"UTF-8 with the byte-order mark: converted, and the mark reaches no field",
         "\xef\xbb\xbf<title>\xc3\x9c"
         "berall: gr\xc3\xb6\xc3\x9f"
         "er</title>\r\n<desc>\xe2\x84\xa2 \xe4\xb8\xad</desc>\r\n",
         {"\x99 ?"},
         {},
         {},
         {"\xdc"
          "berall: gr\xf6\xdf"
          "er"}},
        {"UTF-8 with the mark and nothing but ASCII after it",
         "\xef\xbb\xbf<title>Bom</title>\r\n",
         {},
         {},
         {},
         {"Bom"}},
        {"UTF-8 without the mark: converted when a byte is from 128 up and all is well-formed",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<title>\xc3\x9c"
         "berall: gr\xc3\xb6\xc3\x9f"
         "er</title>\n"
         "<version>\xc3\xa9t\xc3\xa9 BF2</version>\n",
         {},
         {"\xe9t\xe9"},
         {},
         {"\xdc"
          "berall: gr\xf6\xdf"
          "er"}},
        {"ANSI letters are not UTF-8: the file is taken as it is",
         "<title>\xdc"
         "berall: gr\xf6\xdf"
         "er</title>\r\n<desc>\xc3\xa9 and \xdf</desc>\r\n",
         {"\xc3\xa9 and \xdf"},
         {},
         {},
         {"\xdc"
          "berall: gr\xf6\xdf"
          "er"}},
        {"ill-formed UTF-8 is taken as it is: a longer form than needed, a surrogate, "
         "beyond U+10FFFF, a sequence cut short at the end",
         "<title>\xc0\xaf</title>\n<desc>\xed\xa0\x80</desc>\n<url>\xf4\x90\x80\x80</url>\n<version>\xc3</version>",
         {"\xed\xa0\x80"},
         {"\xc3"},
         {"\xf4\x90\x80\x80"},
         {"\xc0\xaf"}},
        {"only the bytes before a NUL decide", "<title>\xc3\xa9</title>\n\0\xff"s, {}, {}, {}, {"\xe9"}},
        {"old Macintosh line ends",
         "<title>A</title>\r<version>2</version>\r<url>u</url>\r<desc>d</desc>",
         {"d"},
         {"2"},
         {"u"},
         {"A"}},
        {"no tags at all", "<mod>\r\n  <name>X</name>\r\n</mod>\r\n", {}, {}, {}, {}},
        {"only codes up to 32 are trimmed",
         "\t<url> http://x.invalid/ </url>\x01\r\n\xa0<desc>x</desc>\xa0\r\n",
         {"\xa0x\xa0"},
         {},
         {"http://x.invalid/"},
         {}},
        {"the closing tag is not needed, and every occurrence of each tag goes",
         "<desc>No end\r\n<url>a<url>b</url></url>\r\n",
         {"No end"},
         {},
         {"ab"},
         {}},
        {"a value does not continue on the next line",
         "<desc>first part\r\nsecond part</desc>\r\n",
         {"first part"},
         {},
         {},
         {}},
        {"a NUL ends the text", "<title>Kept</title>\n\0<title>Lost</title>\n"s, {}, {}, {}, {"Kept"}},
    };
    for (const ParseCase& c : cases) {
        ModDescValues values = ParseModDesc(c.file);
        EXPECT_EQ(values.Descriptions, c.descriptions) << c.what;
        EXPECT_EQ(values.Versions, c.versions) << c.what;
        EXPECT_EQ(values.Urls, c.urls) << c.what;
        EXPECT_EQ(values.Titles, c.titles) << c.what;
    }
}

// A UTF-8 file's texts in the ANSI code page the run has; a file already in that
// code page is taken as it is.
TEST(ModDescTextCodePage, Utf8TextsTakeTheBytesOfTheCodePage) {
    struct Case {
        unsigned codePage;
        std::string utf8, ansi;
    };
    const Case cases[] = {
        {1252,
         "\xc3\x9c"
         "berall: gr\xc3\xb6\xc3\x9f"
         "er",
         "\xdc"
         "berall: gr\xf6\xdf"
         "er"},
        {1252, "\xe4\xb8\xad\xe6\x96\x87", "??"},
        {932, "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", "\x83\x65\x83\x58\x83\x67"},
        {936, "\xe4\xb8\xad\xe6\x96\x87", "\xd6\xd0\xce\xc4"},
        {949, "\xed\x95\x9c\xea\xb5\xad", "\xc7\xd1\xb1\xb9"},
        {950, "\xe4\xb8\xad\xe6\x96\x87", "\xa4\xa4\xa4\xe5"},
    };
    // Counts the cases that ran, since a process has one ANSI code page and the loop skips the
    // rows for others: under 1252 two rows run, under 932 one.
    int checked = 0;
    for (const Case& c : cases) {
        if (c.codePage != GetACP()) continue;
        ++checked;
        EXPECT_EQ(ModDescText(c.utf8), c.ansi) << c.codePage;
        EXPECT_EQ(ModDescText("\xef\xbb\xbf" + c.utf8), c.ansi) << c.codePage;
        EXPECT_EQ(ParseModDesc("<title>" + c.utf8 + "</title>").Titles, Lines{c.ansi}) << c.codePage;
        // A row of question marks has lost its characters and is plain ASCII, so giving it back in
        // would show nothing. The other ANSI texts are not well-formed UTF-8 (\xdc followed by
        // "b", for example), which is why they must come back unchanged.
        if (c.ansi != "??") {
            EXPECT_EQ(ModDescText(c.ansi), c.ansi) << c.codePage;
        }
    }
    // Without this, a run under a code page that has no row would pass with nothing checked.
    EXPECT_GT(checked, 0) << "no case for code page " << GetACP();
}

// Under a system whose ANSI code page is UTF-8 (named here: Wine cannot give a process
// that code page) a UTF-8 file's text stays as it is, CJK characters of three bytes
// included, where a buffer of two bytes a unit lost it whole.
TEST(ModDescText, Utf8TextIsKeptWholeUnderTheUtf8CodePage) {
    const std::string cjk = "\xe4\xb8\xad\xe6\x96\x87\xe7\x89\x88 Mod \xc3\xbc";
    EXPECT_EQ(ModDescText(cjk, 65001), cjk);
    // The mark goes even where the text needs no conversion, so the result is three bytes shorter
    // than the input.
    EXPECT_EQ(ModDescText("\xef\xbb\xbf" + cjk, 65001), cjk);
    // This character takes four bytes in UTF-8 and two units in UTF-16, so it needs two bytes a
    // unit where the CJK ones need three.
    EXPECT_EQ(ModDescText("\xf0\x9f\x98\x80", 65001), "\xf0\x9f\x98\x80");
}

class ReadModDescTest : public testing::Test {
protected:
    gw::test::TestFolder folder;
    // Must stay declared after folder: members are initialised in order of declaration, and this
    // one calls MakeFolder on it.
    std::string modsDir = folder.MakeFolder("bf2\\mods");
    ModCatalogue catalogue;
    // The search is on throughout, so a key that stays in a record stays because no text was found
    // for it.
    const LocalizedSearchSwitch searchOn = [] { return true; };
};

// The lines are taken in file order and the later one wins: the titles "Old" and "New" give "New",
// and no second record is made for the repeated fields.
TEST_F(ReadModDescTest, AppendsOneRecordWithTheLastValueOfEachField) {
    folder.WriteFile("bf2\\mods\\MyMod\\Mod.desc",
                     "<title>Old</title>\r\n<title>New</title>\r\n<version>BF2 0.9</version>\r\n"
                     "<url>http://my.invalid/</url>\r\n<desc>One</desc>\r\n<desc>Two</desc>\r\n");
    ReadModDesc(catalogue, "english", "MyMod", modsDir, searchOn);
    ASSERT_EQ(catalogue.Count(), 1);
    const Mod& mod = catalogue[0];
    EXPECT_EQ(mod.Title, "New");
    EXPECT_EQ(mod.Folder, "MyMod");
    EXPECT_EQ(mod.Description, "Two");
    EXPECT_EQ(mod.Url, "http://my.invalid/");
    EXPECT_EQ(mod.Version, "0.9");
}

// The mod has no localization folder, so there is nothing to replace the keys with, and they keep
// the letter case they have in the file.
TEST_F(ReadModDescTest, KeepsLocalizationKeysAsTheValues) {
    folder.WriteFile("bf2\\mods\\keyed\\Mod.desc", "<title>MODDESC_TITLE</title>\n<desc>moddesc_text</desc>\n");
    ReadModDesc(catalogue, "english", "keyed", modsDir, searchOn);
    ASSERT_EQ(catalogue.Count(), 1);
    EXPECT_EQ(catalogue[0].Title, "MODDESC_TITLE");
    EXPECT_EQ(catalogue[0].Description, "moddesc_text");
}

TEST_F(ReadModDescTest, FileWithoutTagsGivesARecordWithOnlyItsFolder) {
    // The name is in lower case here, unlike in the other tests; Windows ignores case in file
    // names, so the file is found all the same.
    folder.WriteFile("bf2\\mods\\bare\\mod.desc", "");
    ReadModDesc(catalogue, "english", "bare", modsDir, searchOn);
    ASSERT_EQ(catalogue.Count(), 1);
    const Mod& mod = catalogue[0];
    EXPECT_EQ(mod.Folder, "bare");
    EXPECT_EQ(mod.Title, mod.Folder);
    // The joined text is empty only if all three fields are.
    EXPECT_EQ(mod.Description + mod.Url + mod.Version, "");
}

TEST_F(ReadModDescTest, AModWithoutATitleIsTitledByItsFolder) {
    struct Case {
        const char* folder;
        std::string file;
        std::string title;  // empty: the folder's name
    };
    // In "binary" a NUL comes before the title tag and ends the text, so no title is seen. In
    // "blanks" there is a title line, but its value is trimmed to nothing and counts as none. A
    // key without a localized text does count as a title, so the folder's name does not replace
    // it.
    const Case cases[] = {
        {"empty", "", ""},
        {"binary", "\x7f\x45\x4c\x46\x01\x02\x01\x00\x00\x00<title>hidden</title>"s, ""},
        {"blanks", "<title> \t </title>\r\n<desc>only a description</desc>\r\n", ""},
        {"untitled key", "<title>MODDESC_NONE</title>\n", "MODDESC_NONE"},
        {"titled", "<title>Real Title</title>\n", "Real Title"},
    };
    for (const Case& c : cases) {
        // A new catalogue for each case keeps its record at index 0.
        ModCatalogue read;
        folder.WriteFile("bf2\\mods\\" + std::string(c.folder) + "\\Mod.desc", c.file);
        ReadModDesc(read, "english", c.folder, modsDir, searchOn);
        ASSERT_EQ(read.Count(), 1) << c.folder;
        EXPECT_EQ(read[0].Title, c.title.empty() ? std::string(c.folder) : c.title) << c.folder;
    }
}

TEST_F(ReadModDescTest, ReadsOnlyTheFirstPartOfALargeFile) {
    struct Case {
        const char* what;
        // In effect the offset at which the last title line starts, as the first title line is
        // counted in it.
        std::size_t padding;  // bytes of blank lines before the last title line
        std::string title;
    };
    const std::string lastLine = "<title>Last</title>\n";
    // The last line is 20 bytes long. Starting 20 bytes before the bound it ends exactly on it and
    // is read whole; starting at the bound, none of it is read and "First" remains the last title
    // seen.
    const Case cases[] = {
        {"a last line inside the bound counts", MaxModDescBytes - lastLine.size(), "Last"},
        {"a last line beyond the bound is ignored", MaxModDescBytes, "First"},
        {"a file of many times the bound", 16 * MaxModDescBytes, "First"},
    };
    const std::string firstLine = "<title>First</title>\n";
    for (const Case& c : cases) {
        // The padding must be no smaller than the first line's 21 bytes, or the unsigned
        // subtraction would wrap round to a huge count.
        std::string file = firstLine + std::string(c.padding - firstLine.size(), '\n') + lastLine;
        folder.WriteFile("bf2\\mods\\large\\Mod.desc", file);
        ModCatalogue read;
        ReadModDesc(read, "english", "large", modsDir, searchOn);
        ASSERT_EQ(read.Count(), 1) << c.what;
        EXPECT_EQ(read[0].Title, c.title) << c.what;
    }
}

TEST_F(ReadModDescTest, NoDescriptionFileAppendsNothing) {
    folder.MakeFolder("bf2\\mods\\nodesc");
    // Here Mod.desc exists but is itself a folder, so finding the name is not enough to append a
    // record.
    folder.MakeFolder("bf2\\mods\\descfolder\\Mod.desc");
    ReadModDesc(catalogue, "english", "nodesc", modsDir, searchOn);
    ReadModDesc(catalogue, "english", "descfolder", modsDir, searchOn);
    ReadModDesc(catalogue, "english", "nosuchfolder", modsDir, searchOn);
    // One count covers all three calls, which must also return without an exception for the test
    // to get here.
    EXPECT_EQ(catalogue.Count(), 0);
}

}  // namespace

}  // namespace gw::catalogue
