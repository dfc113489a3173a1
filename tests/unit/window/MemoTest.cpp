/*
 * Gives a gw::Memo text and reads it back as the lines it was wrapped into. Short texts check how
 * hard breaks are counted; a long one checks wrapping, by joining the lines again and by measuring
 * each with the memo's font.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/Gdi.h"
#include "window/Handles.h"
#include "window/Memo.h"

namespace gw {

namespace {

// A hidden memo as the main window uses it: 289 x 70, Tahoma 11 px.
class MemoTest : public ::testing::Test {
protected:
    // The memo takes the parent window and the font, so both are declared before it; members are
    // destroyed in reverse, and the memo goes first.
    MemoTest()
        : parent_(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr)),
          font_(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma")),
          memo(parent_.get(), 2, 8, 289, 70, font_.get()) {}

    std::vector<std::string> WrappedLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < memo.LineCount(); ++i) lines.push_back(memo.Line(i));
        return lines;
    }

    gw::UniqueHwnd parent_;
    gw::UniqueFont font_;
    gw::Memo memo;
};

using Lines = std::vector<std::string>;

TEST_F(MemoTest, StartsEmptyAndHidden) {
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(memo.LineCount(), 0);
    EXPECT_EQ(memo.Line(0), "");
    EXPECT_FALSE(IsWindowVisible(memo.Handle()));
}

TEST_F(MemoTest, HardLineBreaksEndLinesAndAFinalBreakAddsNoLine) {
    struct Case {
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"one", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\n\r\nthree", {"one", "", "three"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"a & b", {"a & b"}},
    };
    for (const Case& c : cases) {
        memo.SetText(c.text);
        EXPECT_EQ(memo.Text(), c.text);
        EXPECT_EQ(WrappedLines(), c.lines) << c.text;
        // One past the end and -1 both give an empty string. So does a blank line within the text,
        // such as index 1 of "one", "", "three", so only LineCount tells them apart.
        EXPECT_EQ(memo.Line(static_cast<int>(c.lines.size())), "") << c.text;
        EXPECT_EQ(memo.Line(-1), "") << c.text;
    }
}

TEST_F(MemoTest, LongTextWrapsAtWordsToTheControlsWidth) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
    text.pop_back();
    memo.SetText(text);
    Lines lines = WrappedLines();
    // Makes sure the text really wrapped, or the checks below would pass on a single line.
    ASSERT_GT(lines.size(), 5u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_NE(line.front(), ' ') << "lines break between words";
        joined += line;
    }
    // The blanks at the breaks stay at the ends of the lines.
    EXPECT_EQ(joined, text);
    HDC dc = GetDC(nullptr);
    {
        // The block ends before ReleaseDC, so the font is deselected while the DC is still held.
        gw::SelectScope selected(dc, font_.get());
        for (const std::string& line : lines) {
            SIZE size{};
            // The blank kept at a break may hang over the edge, so only the text before it has to
            // fit into 289 pixels.
            std::string word = line.back() == ' ' ? line.substr(0, line.size() - 1) : line;
            GetTextExtentPoint32A(dc, word.c_str(), static_cast<int>(word.size()), &size);
            EXPECT_LE(size.cx, 289) << line;
        }
    }
    ReleaseDC(nullptr, dc);
}

}  // namespace

}  // namespace gw
