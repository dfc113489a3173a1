#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/Utf16.h"
#include "text/KeySearch.h"
#include "text/TextOps.h"

namespace gw::text {

namespace {

using gw::test::Utf16;

// The run's code page is 1252 here: one byte a character, so an offset in the
// converted text is an offset in units.
TEST(KeySearch, FindsTheFirstMatchIgnoringCaseInTextAndInUnitsAlike) {
    struct Case {
        const char* what;
        std::string key;
        std::wstring text;
        std::optional<std::size_t> at;
        bool searchesUnits;
    };
    const std::wstring filler(40, L'x');
    const Case cases[] = {
        {"other letter case", "key", L"a KEY b", 2, true},
        {"the first of two", "Key", L"kEy key", 0, true},
        {"no match", "key", L"kex ke", std::nullopt, true},
        {"key longer than the text", "keys", L"key", std::nullopt, true},
        {"a letter from 128 up, other case", "\xe4", L"x\x00c4y", 1, true},
        {"a unit that converts to a byte from 128 up", "\x99", L"a\x2122", 1, true},
        {"a unit narrowed to 255 that folds like the key", "\xff", L"\x0178", 0, true},
        {"past the places taken thirty-two at a time", "key", filler + L"KEY", 40, true},
        {"candidates that fail before the match", "key", L"kxy kky keY" + filler + L"key", 8, true},
        {"first and last unit alike, middle not", "kek", filler + L"kxk kek", 44, true},
        // Keys that the unit search cannot take: converted text is searched.
        {"a key holding the default character", "k?y", L"k\x4e2dy", 0, false},
        {"a key holding a line end matches no line", "a\nb", L"a\nb", std::nullopt, false},
        {"an empty key is found at the start", "", L"text", 0, false},
    };
    const CaseFolding folding;
    ASSERT_TRUE(folding.SingleByte());
    for (const Case& c : cases) {
        const KeyMatcher matcher(c.key, folding);
        EXPECT_EQ(matcher.Find(WideToAnsi(c.text)), c.at) << c.what;
        EXPECT_EQ(matcher.SearchesUnits(), c.searchesUnits) << c.what;
        if (!matcher.SearchesUnits()) continue;
        const std::string bytes = test::Utf16(c.text);
        std::string narrow;
        ASSERT_EQ(NarrowUnits(bytes, c.text.size(), narrow), c.text.size()) << c.what;
        EXPECT_EQ(matcher.FindUnits(bytes, narrow, c.text.size()), c.at) << c.what;
    }
}

// The narrowed text has one byte a unit, the least of the unit and 255, and ends
// at the first NUL unit, found sixteen units at a time and in the rest one by one.
TEST(KeySearch, NarrowsUnitsUpToTheFirstNul) {
    struct Case {
        std::wstring text;
        std::size_t nul;
    };
    const std::wstring sixteen(16, L'a');
    const Case cases[] = {
        {L"a\x00e4\x2122", 3},
        {L"ab" + std::wstring(1, L'\0') + L"cd", 2},
        {sixteen + sixteen, 32},
        {sixteen + L"b" + std::wstring(1, L'\0') + sixteen, 17},
        {L"", 0},
    };
    for (const Case& c : cases) {
        std::string narrow;
        const std::size_t nul = NarrowUnits(test::Utf16(c.text), c.text.size(), narrow);
        EXPECT_EQ(nul, c.nul) << c.text.size();
        for (std::size_t i = 0; i < nul; ++i)
            EXPECT_EQ(static_cast<unsigned char>(narrow[i]), std::min<unsigned>(c.text[i], 255)) << i;
    }
}

}  // namespace

}  // namespace gw::text
