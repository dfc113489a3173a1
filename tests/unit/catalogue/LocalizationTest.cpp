#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/Localization.h"
#include "support/CodePage.h"
#include "support/TestFolder.h"
#include "support/Utf16.h"
#include "system/Error.h"
#include "text/TextOps.h"

namespace gw::catalogue {

namespace {

using gw::test::Utf16;
using namespace std::string_literals;

// One line as the game's localization files hold it: the key padded with blanks to
// column 31, then the text between two ESC characters on each side.
std::wstring Entry(const std::wstring& key, const std::wstring& text) {
    std::wstring line = key;
    if (line.size() < 31) line.append(31 - line.size(), L' ');
    return line + L"\x1b\x1b" + text + L"\x1b\x1b\r\n";
}

// A localization file: the byte-order mark, a first entry (which the mark makes
// part of its line), then the lines.
std::string UtxtFile(const std::vector<std::wstring>& lines) {
    std::wstring text = L"\xfeff" + Entry(L"HEADER", L"First entry");
    for (const std::wstring& line : lines) text += line;
    return test::Utf16(text);
}

// The search is on, as at first start, for every test here but the last.
class LocalizationTest : public ::testing::Test {
protected:
    static std::string Lookup(const std::string& folder, const std::string& key) {
        return LookupLocalizedText(folder, key, true);
    }
    gw::test::TestFolder root_;
};

TEST_F(LocalizationTest, FirstMatchingLineOfTheFirstListedFileWins) {
    root_.WriteFile("loc\\a_menu.utxt", UtxtFile({Entry(L"MENU_START", L"Start"), Entry(L"MENU_QUIT", L"Quit")}));
    root_.WriteFile("loc\\b_mod.utxt",
                    UtxtFile({Entry(L"MODDESC_OTHER", L"Other"), Entry(L"MODDESC_FH_TITLE", L"From B"),
                              Entry(L"MODDESC_FH_TITLE", L"Second line of B")}));
    root_.WriteFile("loc\\c_mod.utxt", UtxtFile({Entry(L"MODDESC_FH_TITLE", L"From C")}));
    std::string folder = root_.Path() + "\\loc";
    EXPECT_EQ(Lookup(folder, "MODDESC_FH_TITLE"), "From B");
    EXPECT_EQ(Lookup(folder, "MENU_QUIT"), "Quit");
    EXPECT_EQ(Lookup(folder, "MODDESC_MISSING"), "");
}

TEST_F(LocalizationTest, KeyMatchesIgnoringCaseButIsRemovedOnlyWhereItsCaseMatches) {
    root_.WriteFile("loc\\text.utxt",
                    UtxtFile({Entry(L"moddesc_fh_title", L"Lower case key"), Entry(L"MODDESC_FH_TITLE", L"Exact")}));
    std::string folder = root_.Path() + "\\loc";
    EXPECT_EQ(Lookup(folder, "MODDESC_FH_TITLE"), "moddesc_fh_title" + std::string(15, ' ') + "\x1b\x1bLower case key");
    EXPECT_EQ(Lookup(folder, "moddesc_fh_title"), "Lower case key");
}

TEST_F(LocalizationTest, AShorterKeyMatchesTheLongerKeysLineWhenThatComesFirst) {
    root_.WriteFile("loc\\text.utxt",
                    UtxtFile({Entry(L"MODDESC_FH_TITLE_LONG", L"Long"), Entry(L"MODDESC_FH_TITLE", L"Short")}));
    EXPECT_EQ(Lookup(root_.Path() + "\\loc", "MODDESC_FH_TITLE"), "_LONG" + std::string(10, ' ') + "\x1b\x1bLong");
}

TEST_F(LocalizationTest, TheByteOrderMarkIsTheFirstCharacterOfTheFirstLine) {
    root_.WriteFile("loc\\text.utxt",
                    test::Utf16(L"\xfeff" + Entry(L"MODDESC_FIRST", L"First") + Entry(L"MODDESC_NEXT", L"Next")));
    std::string mark = text::WideToAnsi(L"\xfeff");
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(Lookup(root_.Path() + "\\loc", "MODDESC_FIRST"), mark + std::string(18, ' ') +
                                                                   "\x1b\x1b"
                                                                   "First");
    EXPECT_EQ(Lookup(root_.Path() + "\\loc", "MODDESC_NEXT"), "Next");
}

TEST_F(LocalizationTest, TextIsConvertedToTheAnsiCodePage) {
    root_.WriteFile("loc\\text.utxt",
                    UtxtFile({Entry(L"MODDESC_BF2_TITLE", L"Battlefield 2\x2122 \x00c4rger \x4e2d")}));
    EXPECT_EQ(Lookup(root_.Path() + "\\loc", "MODDESC_BF2_TITLE"), "Battlefield 2\x99 \xc4rger ?");
    // Letter case follows the code page too: the key's a-umlaut finds the upper-case one.
    root_.WriteFile("loc2\\text.utxt", UtxtFile({Entry(L"MODDESC_\x00c4", L"Umlaut")}));
    EXPECT_EQ(Lookup(root_.Path() + "\\loc2", "moddesc_\xe4"),
              "MODDESC_\xc4" + std::string(22, ' ') + "\x1b\x1bUmlaut");
}

class LocalizationCodePage : public LocalizationTest {};

// The first line's key begins with a double-byte character whose second byte is the
// letter M, so its bytes hold "MODDESC_X" from that byte on; in a double-byte code
// page only the second line holds the key. In code page 1252 the first line does.
TEST_F(LocalizationCodePage, AKeyNeverMatchesFromTheSecondByteOfACharacter) {
    const std::string m = gw::test::CharacterEndingInM();
    root_.WriteFile("loc\\text.utxt",
                    UtxtFile({Entry(gw::test::Wide(m) + L"ODDESC_X", L"Wrong"), Entry(L"MODDESC_X", L"Right")}));
    const std::string found = Lookup(root_.Path() + "\\loc", "MODDESC_X");
    if (gw::test::ExpectedCodePage() == 1252)
        EXPECT_EQ(found, "\x81" + std::string(21, ' ') + "\x1b\x1bWrong");
    else
        EXPECT_EQ(found, "Right");
}

TEST_F(LocalizationTest, LinesEndAtCrLfCrOrLfAndTheTextAtNul) {
    std::string folder = root_.Path() + "\\loc";
    root_.WriteFile("loc\\a.utxt", test::Utf16(L"A_ONE one\rA_TWO two\nA_THREE three\r\nA_FOUR four") + "\x41");
    root_.WriteFile("loc\\b.utxt", Utf16(L"B_ONE one\0B_TWO two"s));
    struct Case {
        const char* key;
        const char* text;
    };
    static constexpr Case cases[] = {
        {"A_ONE", "one"},     {"A_TWO", "two"},
        {"A_THREE", "three"}, {"A_FOUR", "four"},  // the odd last byte is not part of the text
        {"B_ONE", "one"},     {"B_TWO", ""},       // after the NUL
    };
    for (const Case& c : cases) EXPECT_EQ(Lookup(folder, c.key), c.text) << c.key;
}

TEST_F(LocalizationTest, MissingOrEmptyFoldersGiveAnEmptyText) {
    root_.MakeFolder("empty");
    root_.WriteFile("file.utxt", UtxtFile({Entry(L"MODDESC_X", L"x")}));
    EXPECT_EQ(Lookup(root_.Path() + "\\missing", "MODDESC_X"), "");
    EXPECT_EQ(Lookup(root_.Path() + "\\empty", "MODDESC_X"), "");
    EXPECT_EQ(Lookup(root_.Path() + "\\file.utxt", "MODDESC_X"), "");
}

// Sub-folders hold no text and are skipped, whatever they hold (they used to raise the
// open error, which cost the whole scan its later mods). A file that cannot be opened
// raises only when a key still missing reaches it.
TEST_F(LocalizationTest, SubFoldersAreSkippedAndAnUnreadableFileRaisesWhenReached) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;  // "x\\" a sub-folder; "!" a file held open without sharing
        std::vector<std::string> keys;
        std::vector<std::string> texts;  // empty: raises the open error for the held file
    };
    const Case cases[] = {
        {"sub-folder first", {"a_sub\\", "c.utxt"}, {"MODDESC_TITLE"}, {"Title from C"}},
        {"only a sub-folder", {"a_sub\\"}, {"MODDESC_TITLE"}, {""}},
        {"sub-folder between",
         {"a.utxt", "b_sub\\", "c.utxt"},
         {"MODDESC_TITLE", "MODDESC_DESC"},
         {"Title from C", "Desc from A"}},
        {"held file after every match", {"a.utxt", "!b.utxt", "c.utxt"}, {"MODDESC_DESC"}, {"Desc from A"}},
        {"held file before a match", {"a.utxt", "!b.utxt", "c.utxt"}, {"MODDESC_DESC", "MODDESC_TITLE"}, {}},
        {"held file, key found nowhere", {"a.utxt", "!b.utxt"}, {"MODDESC_NONE"}, {}},
    };
    // Each file holds a text for both keys under its own name; a.utxt only the
    // description. A sub-folder holds a file with both, which is never read.
    const std::string both = UtxtFile(
        {Entry(L"MODDESC_TITLE", L"Title from C"), Entry(L"MODDESC_DESC", L"Desc from C")});
    int n = 0;
    for (const Case& c : cases) {
        const std::string loc = "loc" + std::to_string(n++);
        const std::string folder = root_.MakeFolder(loc);
        std::string held;
        for (std::string entry : c.entries) {
            const bool hold = entry.starts_with('!');
            if (hold) entry.erase(0, 1);
            if (entry.ends_with('\\'))
                root_.WriteFile(loc + "\\" + entry + "inner.utxt", both);
            else
                root_.WriteFile(loc + "\\" + entry,
                                entry == "a.utxt" ? UtxtFile({Entry(L"MODDESC_DESC", L"Desc from A")}) : both);
            if (hold) held = folder + "\\" + entry;
        }
        std::optional<gw::test::HeldOpen> holder;
        if (!held.empty()) holder.emplace(held);
        if (!c.texts.empty()) {
            EXPECT_EQ(FindLocalizedTexts(folder, c.keys), c.texts) << c.name;
            continue;
        }
        try {
            FindLocalizedTexts(folder, c.keys);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const gw::FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot open file \"" + held + "\". " + gw::SystemErrorText(ERROR_SHARING_VIOLATION))
                << c.name;
        }
    }
}

// Several keys in one reading: each gets its own first match, and the reading goes
// only as far as the last key found needs.
TEST_F(LocalizationTest, SeveralKeysAtOnceGiveEachKeysOwnResult) {
    const std::string folder = root_.Path() + "\\loc";
    root_.WriteFile("loc\\a.utxt", UtxtFile({Entry(L"MODDESC_DESC", L"Desc from A")}));
    root_.WriteFile("loc\\c.utxt",
                    UtxtFile({Entry(L"MODDESC_TITLE", L"Title from C"), Entry(L"MODDESC_DESC", L"Desc from C")}));
    EXPECT_EQ(FindLocalizedTexts(folder, {"MODDESC_TITLE", "MODDESC_DESC", "MODDESC_TITLE"}),
              (std::vector<std::string>{"Title from C", "Desc from A", "Title from C"}));
    EXPECT_EQ(FindLocalizedTexts(folder, {"MODDESC_NONE", "MODDESC_DESC"}),
              (std::vector<std::string>{"", "Desc from A"}));
    EXPECT_EQ(FindLocalizedTexts(folder, {}), std::vector<std::string>{});
    EXPECT_EQ(FindLocalizedTexts(root_.Path() + "\\missing", {"MODDESC_DESC"}), std::vector<std::string>{""});
}

TEST_F(LocalizationTest, WithTheSearchOffTheKeyIsTheResult) {
    root_.WriteFile("loc\\text.utxt", UtxtFile({Entry(L"MODDESC_X", L"x")}));
    root_.MakeFolder("loc\\sub");
    EXPECT_EQ(LookupLocalizedText(root_.Path() + "\\loc", " MODDESC_X ", false), " MODDESC_X ");
    EXPECT_EQ(LookupLocalizedText(root_.Path() + "\\missing", "moddesc_x", false), "moddesc_x");
}

// The lookup reads and converts each file whole; the result must be the one of
// converting and searching it line by line.
std::optional<std::string> LineByLine(const std::wstring& text, const std::string& key) {
    std::wstring upTo = text.substr(0, text.find(L'\0'));
    std::size_t start = 0;
    while (start < upTo.size()) {
        std::size_t end = upTo.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = upTo.size();
        std::string line = text::WideToAnsi(upTo.substr(start, end - start));
        if (text::ContainsText(line, key)) return text::Trim(text::RemoveAll(line, key));
        start = end + ((upTo[end] == L'\r' && end + 1 < upTo.size() && upTo[end + 1] == L'\n') ? 2 : 1);
    }
    return std::nullopt;
}

TEST_F(LocalizationTest, WholeFileSearchGivesTheLineByLineResult) {
    // Pieces that stress the conversion and the letter case: best-fit characters,
    // characters the code page lacks, surrogates alone and in pairs, line ends.
    const std::wstring pieces[] = {L"key",          L"KEY",    L"Key",    L"k",      L"ey",     L" ",
                                   L"\t",           L"\r",     L"\n",     L"\r\n",   L"\x1b",   L"\x00e4",
                                   L"\x00c4",       L"\x00ff", L"\x0178", L"\x0100", L"\x2122", L"\x4e2d",
                                   L"\xd83d\xde00", L"\xd83d", L"\xde00", L"?",      L"x"};
    const std::string keys[] = {"key", "KEY", "k?y", "\xe4", "\xc4k", "?", "y ", "\x9f", "A", "\x99"};
    std::uint32_t state = 99;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // Short texts, then long ones that the lookup reads in several parts, with runs
    // of text longer than a part and no line end.
    SearchBuffers shared;  // what the rounds before left in them must not matter
    for (int round = 0; round < 230; ++round) {
        std::wstring text;
        const bool longText = round >= 200;
        std::uint32_t length = longText ? 20000 + next(20000) : next(40);
        for (std::uint32_t i = 0; i < length; ++i) {
            if (longText && next(5000) == 0) text.append(20000 + next(20000), L'y');
            text += pieces[next(std::size(pieces))];
        }
        std::string folder = root_.MakeFolder("r" + std::to_string(round));
        root_.WriteFile("r" + std::to_string(round) + "\\f.utxt", test::Utf16(text));
        // Each key alone, and all of them in one reading of the file.
        const std::vector<std::string> together = FindLocalizedTexts(folder, {std::begin(keys), std::end(keys)});
        const std::vector<std::string> reusing =
            FindLocalizedTexts(folder, {std::begin(keys), std::end(keys)}, nullptr, &shared);
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            const std::string expected = LineByLine(text, keys[k]).value_or("");
            EXPECT_EQ(FindLocalizedText(folder, keys[k]), expected) << "round " << round << " key " << keys[k];
            EXPECT_EQ(together[k], expected) << "round " << round << " key " << keys[k] << " among all";
            EXPECT_EQ(reusing[k], expected) << "round " << round << " key " << keys[k] << " in used buffers";
        }
    }
}

// The search tests many places of a file at once, on their first and last units: a key
// must be found at every place, whatever stands before and after it, as line by line.
TEST_F(LocalizationTest, AKeyIsFoundAtEveryPlaceOfAFile) {
    struct Case {
        std::string key;
        std::wstring form;  // how the text holds it
        bool found;         // whether the text holds it ignoring case (else: as line by line)
    };
    const Case cases[] = {
        {"MODDESC_X", L"moddesc_x", true},
        {"MODDESC_X", L"MODDESC_X", true},
        {"k", L"K", true},
        // Upper and lower case of a-umlaut differ only in the code page's rules.
        {"\xe4x\xe4", L"\x00c4X\x00e4", true},
        // Letters the conversion gives their nearest ANSI form, at the first and last place.
        {"ab", L"\xff41\xff42", false},
        {"ab", L"\x0100B", false},
    };
    // What stands before the key: ASCII, a letter of the key's, units from 128 up (one
    // below 256, one above, one from 0x8000 up).
    const std::wstring fillers[] = {L"x", L"m", L"\x00fc", L"\x4e2d", L"\xff4b"};
    const std::string folder = root_.MakeFolder("places");
    for (const Case& c : cases) {
        for (const std::wstring& filler : fillers) {
            for (std::size_t offset = 0; offset <= 70; ++offset) {
                // The key at the end of the file, or followed by more of its line and a
                // further line; the file's length odd or even.
                for (int variant = 0; variant < 4; ++variant) {
                    std::wstring text;
                    for (std::size_t i = 0; i < offset; ++i) text += filler;
                    text += c.form;
                    if (variant & 1) text += L" text" + filler + L"\r\nnext " + c.form;
                    std::string bytes = test::Utf16(text);
                    if (variant & 2) bytes += '\x01';
                    root_.WriteFile("places\\f.utxt", bytes);
                    const std::optional<std::string> expected = LineByLine(text, c.key);
                    if (c.found) {
                        ASSERT_TRUE(expected.has_value()) << c.key;
                    }
                    ASSERT_EQ(FindLocalizedText(folder, c.key), expected.value_or(""))
                        << c.key << " after " << offset << " fillers, variant " << variant;
                }
            }
        }
    }
}

}  // namespace

}  // namespace gw::catalogue
