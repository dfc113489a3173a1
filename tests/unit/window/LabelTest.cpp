/*
 * Paints gw::Label into an off-screen bitmap and judges it by the pixels that are no longer white.
 * Ink clears the canvas, paints one label and returns the bounds of what it drew. The tests
 * compare such bounds with each other or with the label's rectangle, so they need no reference
 * picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "window/Control.h"
#include "window/Handles.h"

namespace gw {

namespace {

// A white 200 x 40 canvas; Ink gives the columns and rows where a label drew.
class LabelTest : public ::testing::Test {
protected:
    LabelTest()
        : dc_(CreateCompatibleDC(nullptr)),
          font_(CreateFontA(-13, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma")) {
        BITMAPINFO info{};
        // The negative height puts row 0 at the top, as in the DC's coordinates. A bitmap of its
        // own is needed because a new memory DC holds a single monochrome pixel.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 200, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        old_ = SelectObject(dc_.get(), bitmap_.get());
    }
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back before the
    // members are destroyed.
    ~LabelTest() override { SelectObject(dc_.get(), old_); }

    RECT Ink(const std::string& caption, int width, bool ellipsis) {
        RECT all{0, 0, 200, 40};
        FillRect(dc_.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        gw::Label label("l", 10, 10, width, 16, true, font_.get(), RGB(0, 0, 0), ellipsis);
        label.SetCaption(caption);
        label.Paint(dc_.get());
        // Starts inside out, so the first drawn pixel sets all four sides: one at (12, 14) gives
        // 12, 14, 12, 14. The right and bottom are the last drawn column and row, not one past
        // them, and right stays -1 if nothing was drawn.
        RECT ink{200, 40, -1, -1};
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                if (GetPixel(dc_.get(), x, y) == RGB(255, 255, 255)) continue;
                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x),
                       std::max<LONG>(ink.bottom, y)};
            }
        }
        return ink;
    }

    gw::UniqueDc dc_;
    gw::UniqueBitmap bitmap_;
    gw::UniqueFont font_;
    HGDIOBJ old_ = nullptr;
};

TEST_F(LabelTest, ShowsAmpersandsAsWritten) {
    // Read as accelerator marks, "W&W" would draw as "WW" and "W&&W" as "W&W".
    RECT ampersand = Ink("&", 150, true);
    ASSERT_GT(ampersand.right, 0);
    LONG width = ampersand.right - ampersand.left;
    LONG plain = Ink("WW", 150, true).right;
    LONG single = Ink("W&W", 150, true).right;
    LONG doubled = Ink("W&&W", 150, true).right;
    EXPECT_GE(single - plain, width);
    EXPECT_GE(doubled - single, width);
}

TEST_F(LabelTest, DrawsNothingOutsideItsRectangle) {
    const std::string longText = "A title much longer than its label can hold";
    for (bool ellipsis : {true, false}) {
        // The label covers columns 10 to 38 and rows 10 to 25; the canvas around it makes any
        // spill visible.
        RECT ink = Ink(longText, 29, ellipsis);
        EXPECT_GE(ink.left, 10) << ellipsis;
        EXPECT_GE(ink.top, 10) << ellipsis;
        EXPECT_LT(ink.right, 10 + 29) << ellipsis;
        EXPECT_LT(ink.bottom, 10 + 16) << ellipsis;
    }
    RECT none = Ink("", 29, true);
    EXPECT_EQ(none.right, -1) << "an empty caption draws nothing";
}

TEST_F(LabelTest, EndsTextThatDoesNotFitInAnEllipsisWhereAsked) {
    // The ellipsis is narrower than the letters it replaces, so the cut text with an
    // ellipsis leaves a gap at the label's right edge that plain clipping fills.
    const std::string longText = "WWWWWWWWWWWWWWWWWWWW";
    RECT clipped = Ink(longText, 60, false);
    RECT ellipsis = Ink(longText, 60, true);
    // The label's last column is 69. Clipped text must reach at least 67; if it reaches 69, the
    // ellipsis must end between 55 and 67.
    EXPECT_GE(clipped.right, 10 + 60 - 3);
    EXPECT_LT(ellipsis.right, clipped.right - 1);
    EXPECT_GT(ellipsis.right, 10 + 60 - 16) << "the ellipsis sits at the end";
}

}  // namespace

}  // namespace gw
