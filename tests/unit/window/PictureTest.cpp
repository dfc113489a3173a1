#include <gtest/gtest.h>

#include <memory>

#include "SkinLayout.h"
#include "window/Control.h"
#include "window/Gdi.h"
#include "window/Handles.h"

namespace gw {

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
    const ui::layout::Place& place = ui::layout::ControlAt(control);
    const ui::layout::Place& picture = ui::layout::PictureAt(resource);
    return {resource, place.Width, place.Height, picture.Width, picture.Height};
}

TEST(Picture, DrawsItsBitmapAtNaturalSizeCutAtTheControlsEdges) {
    // The scroll-up pictures are shorter than their controls.
    static_assert(ui::layout::PictureAt("IMGDESCSCROLLUP").Height < ui::layout::ControlAt("imgDescScrollUp").Height);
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

TEST(PictureCache, ControlsThatShowAPictureTheSameShareOneBitmap) {
    // The list's rows show three pictures between them: at a set's own scale each is
    // loaded once wherever its rows lie; scaled between sets, once per place.
    constexpr gw::PictureSkin skin{ui::layout::BitmapSets, RGB(255, 0, 255)};
    gw::PictureCache cache;
    struct Case {
        int dpi;
        POINT second;  // where the second control lies; the first is at 12, 54
        bool shared;
    };
    static constexpr Case cases[] = {
        {96, {12, 54}, true},  {96, {12, 78}, true},   {192, {12, 78}, true},
        {144, {12, 54}, true}, {144, {12, 78}, false}, {120, {13, 54}, false},
    };
    for (const Case& c : cases) {
        const gw::Scaling scale(c.dpi);
        const auto first = cache.Get("ROWDARK", skin, scale, {12, 54});
        const auto second = cache.Get("ROWDARK", skin, scale, c.second);
        ASSERT_TRUE(*first && *second) << c.dpi;
        EXPECT_EQ(first == second, c.shared) << c.dpi << " " << c.second.y;
        EXPECT_NE(cache.Get("ROWLIGHT", skin, scale, {12, 54}), first) << "another picture, " << c.dpi;
        EXPECT_NE(cache.Get("ROWDARK", skin, gw::Scaling(c.dpi == 96 ? 192 : 96), {12, 54}), first)
            << "another scale, " << c.dpi;
    }
    // A bitmap no control holds any more is freed, and loaded anew when asked again.
    auto held = cache.Get("ROWSEL", skin, gw::Scaling(96), {0, 0});
    const std::weak_ptr<const gw::UniqueBitmap> watch = held;
    held.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(*cache.Get("ROWSEL", skin, gw::Scaling(96), {0, 0}));
    EXPECT_FALSE(*cache.Get("NOSUCHPICTURE", skin, gw::Scaling(96), {0, 0}));
}

}  // namespace

}  // namespace gw
