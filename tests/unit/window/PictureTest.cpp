#include <gtest/gtest.h>

#include "window/Control.h"
#include "window/Handles.h"

namespace {

constexpr COLORREF kUnpainted = RGB(1, 2, 3);

// A 64 x 64 canvas filled with a colour no picture uses; a picture placed at 4, 4.
class Canvas {
public:
    Canvas() : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 64, -64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        old_ = SelectObject(dc_.get(), bitmap_.get());
        gw::UniqueBrush brush(CreateSolidBrush(kUnpainted));
        RECT all{0, 0, 64, 64};
        FillRect(dc_.get(), &all, brush.get());
    }
    ~Canvas() { SelectObject(dc_.get(), old_); }
    HDC Dc() const { return dc_.get(); }
    bool Painted(int x, int y) const { return GetPixel(dc_.get(), x, y) != kUnpainted; }

private:
    gw::UniqueDc dc_;
    gw::UniqueBitmap bitmap_;
    HGDIOBJ old_ = nullptr;
};

TEST(Picture, DrawsItsBitmapAtNaturalSizeCutAtTheControlsEdges) {
    struct Case {
        const char* resource;
        int width, height;                // the control's size
        int paintedRight, paintedBottom;  // first column and row left as they were
    };
    static constexpr Case cases[] = {
        // The scroll-up pictures are a row shorter than their controls.
        {"IMGDESCSCROLLUP", 24, 43, 24, 42},
        {"IMGDESCSCROLLUP_MO", 24, 43, 24, 42},
        {"IMGDESCSCROLLDOWN_MO", 24, 43, 24, 43},
        // A bitmap larger than its control is cut, not shrunk.
        {"IMGBACKGROUND", 30, 20, 30, 20},
        {"ROWSEL", 40, 24, 40, 24},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        gw::Picture picture("p", 4, 4, c.width, c.height, true, c.resource);
        ASSERT_TRUE(picture.HasBitmap()) << c.resource;
        picture.Paint(canvas.Dc());
        EXPECT_FALSE(canvas.Painted(3, 4)) << c.resource;
        EXPECT_FALSE(canvas.Painted(4, 3)) << c.resource;
        EXPECT_TRUE(canvas.Painted(4, 4)) << c.resource;
        EXPECT_TRUE(canvas.Painted(4 + c.paintedRight - 1, 4 + c.paintedBottom - 1)) << c.resource;
        EXPECT_FALSE(canvas.Painted(4 + c.paintedRight, 4)) << c.resource;
        EXPECT_FALSE(canvas.Painted(4, 4 + c.paintedBottom)) << c.resource;
    }
}

TEST(Picture, AMissingResourceDrawsNothing) {
    Canvas canvas;
    gw::Picture picture("p", 0, 0, 64, 64, true, "NOSUCHPICTURE");
    EXPECT_FALSE(picture.HasBitmap());
    picture.Paint(canvas.Dc());
    EXPECT_FALSE(canvas.Painted(0, 0));
    EXPECT_FALSE(canvas.Painted(32, 32));
}

}  // namespace
