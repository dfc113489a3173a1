#include <gtest/gtest.h>

#include <string>

#include "text/TextOps.h"

namespace {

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
