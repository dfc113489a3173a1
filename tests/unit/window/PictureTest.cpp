#include <gtest/gtest.h>

#include "SkinLayout.h"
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

struct PictureCase {
    const char* resource;
    int width, height;                // the control's size
    int paintedRight, paintedBottom;  // first column and row left as they were
};

// A picture of the skin in a control of the main window, at the sizes of the layout.
constexpr PictureCase InControl(const char* resource, const char* control) {
    const layout::Place& place = layout::ControlAt(control);
    const layout::Place& picture = layout::PictureAt(resource);
    return {resource, place.Width, place.Height, picture.Width, picture.Height};
}

TEST(Picture, DrawsItsBitmapAtNaturalSizeCutAtTheControlsEdges) {
    // The scroll-up pictures are shorter than their controls.
    static_assert(layout::PictureAt("IMGDESCSCROLLUP").Height < layout::ControlAt("imgDescScrollUp").Height);
    static constexpr PictureCase cases[] = {
        InControl("IMGDESCSCROLLUP", "imgDescScrollUp"),
        InControl("IMGDESCSCROLLUP_MO", "imgDescScrollUp_MO"),
        InControl("IMGDESCSCROLLDOWN_MO", "imgDescScrollDown_MO"),
        // A bitmap larger than its control is cut, not shrunk.
        {"IMGBACKGROUND", 30, 20, 30, 20},
        {"ROWSEL", 40, 24, 40, 24},
    };
    for (const PictureCase& c : cases) {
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
