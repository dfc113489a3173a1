#include <gtest/gtest.h>

#include <string>

#include "support/CodePage.h"
#include "text/TextOps.h"

namespace gw::text {

namespace {

TEST(Upper, UpperCasesEachCharacterByTheCodePagesTable) {
    struct Case {
        const char* text;
        const char* upper;
    };
    static constexpr Case cases[] = {
        {"fh2 Mod", "FH2 MOD"},
        {"\xe4\xf6\xfc", "\xc4\xd6\xdc"},  // äöü in code page 1252
        {"\xff\x9a", "\x9f\x8a"},          // ÿš
        {"stra\xdf"
         "e",
         "STRA\xdf"
         "E"},             // ß has no upper case of one character
        {"\xe6", "\xc6"},  // æ
        {"a-b_1", "A-B_1"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Upper(c.text), c.upper) << c.text;
}

TEST(ContainsText, IgnoresCaseByTheCodePagesRules) {
    struct Case {
        const char* text;
        const char* needle;
        bool contains;
    };
    static constexpr Case cases[] = {
        {"<TITLE>x</TITLE>", "<title>", true},
        {"  <Desc>x", "<desc>", true},
        {"my_moddesc_key", "MODDESC", true},
        {"<titl>", "<title>", false},
        {"\xc4rger", "\xe4r", true},  // Ä and ä in code page 1252
        {"\xff", "\x9f", true},       // ÿ upper-cases to Ÿ
        {"anything", "", true},
        {"", "x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ContainsText(c.text, c.needle), c.contains) << c.text << " / " << c.needle;
}

TEST(RemoveAll, DropsEveryExactMatchFromLeftToRightWithoutOverlap) {
    struct Case {
        const char* text;
        const char* pattern;
        const char* result;
    };
    static constexpr Case cases[] = {
        {"<url>a<url>b</url>", "<url>", "ab</url>"},
        {"BF2 bf2 Bf2BF2", "BF2", " bf2 Bf2"},
        {"aaa", "aa", "a"},
        {"abab", "ab", ""},
        {"<<url>url>", "<url>", "<url>"},  // what a removal joins is not searched again
        {"text", "", "text"},
        {"", "x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveAll(c.text, c.pattern), c.result) << c.text << " / " << c.pattern;
}

// In a double-byte code page a match may start only where a character starts: the
// character below ends in the byte of the letter M, which must not begin "MODDESC".
// In code page 1252 the same bytes are two characters, and the match stands.
TEST(TextOpsCodePage, AMatchNeverStartsOnTheSecondByteOfACharacter) {
    const std::string m = gw::test::CharacterEndingInM();
    const bool doubleByte = gw::test::ExpectedCodePage() != 1252;
    ASSERT_EQ(gw::test::Wide(m).size(), doubleByte ? 1u : 2u);
    constexpr std::size_t none = std::string::npos;

    struct FindCase {
        std::string text;
        std::size_t doubleByteAt, singleByteAt;
    };
    const FindCase finds[] = {
        {m + "ODDESC", none, 1}, {"x" + m + "ODDESC", none, 2}, {m + m + "ODDESC", none, 3},
        {m + "MODDESC", 2, 2},   {m + "ODDESC MODDESC", 9, 1},  {"MODDESC" + m, 0, 0},
    };
    for (const FindCase& c : finds)
        EXPECT_EQ(FindText(c.text, "MODDESC"), doubleByte ? c.doubleByteAt : c.singleByteAt)
            << testing::PrintToString(c.text);
    EXPECT_EQ(FindText(m + "M", "M"), doubleByte ? 2u : 1u);
    EXPECT_EQ(FindText(m + "MODDESC", "MODDESC", 2), 2u);

    EXPECT_EQ(ContainsText(m + "oddesc_title", "moddesc"), !doubleByte);
    EXPECT_EQ(ContainsText("<title>" + m + "oddesc</title>", "MODDESC"), !doubleByte);
    EXPECT_TRUE(ContainsText(m + "_moddesc", "MODDESC"));

    EXPECT_EQ(RemoveAll(m + "ODDESC MODDESC", "MODDESC"), doubleByte ? m + "ODDESC " : "\x81 ");
    EXPECT_EQ(RemoveAll(m + m + "M", "M"), doubleByte ? m + m : std::string("\x81\x81"));
}

TEST(Trim, DropsCodesUpTo32AtBothEndsOnly) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string result;
    };
    const Case cases[] = {
        {" \t\r\n x y \x01\x1f ", "x y"},
        {"\0x\0"s, "x"},
        {"\xa0x\xa0", "\xa0x\xa0"},  // a no-break space (160) is not trimmed
        {"\x7fx\x7f", "\x7fx\x7f"},
        {" \t ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Trim(c.text), c.result) << testing::PrintToString(c.text);
}

}  // namespace

}  // namespace gw::text
