#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/TextOps.h"

namespace gw::text {

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

TEST(SplitLines, EndsLinesAtCrLfLoneCrAndLoneLfAndStopsAtNul) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\rc", {"a", "b", "c"}},
        {"a\nb\r\nc\rd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR are two line ends
        {"\r\n\r", {"", ""}},
        {"", {}},
        {"a\0b\nc"s, {"a"}},
        {"a\nb\0"s, {"a", "b"}},
        {"\0a"s, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(WideToAnsi, ConvertsWithTheSystemsReplacement) {
    struct Case {
        std::wstring line;
        std::string ansi;
    };
    const Case cases[] = {
        {L"", ""},
        {L"Plain", "Plain"},
        {L"\x2122\x00e4\x00ff\x20ac", "\x99\xe4\xff\x80"},
        {L"\x4e2d\x6587", "??"},
        {L"tab\tand\x1b", "tab\tand\x1b"},
    };
    for (const Case& c : cases) EXPECT_EQ(WideToAnsi(c.line), c.ansi);
}

// A code page of up to four bytes a character (UTF-8, named here as Wine cannot make it
// the ANSI one) takes every character of a line.
TEST(WideToAnsi, KeepsEveryCharacterInTheUtf8CodePage) {
    EXPECT_EQ(WideToAnsi(L"\x4e2d\x6587 \x00e4", 65001), "\xe4\xb8\xad\xe6\x96\x87 \xc3\xa4");
    EXPECT_EQ(WideToAnsi(L"\xd83d\xde00", 65001), "\xf0\x9f\x98\x80");
}

}  // namespace

}  // namespace gw::text
