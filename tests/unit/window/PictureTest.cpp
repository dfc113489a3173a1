#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SkinLayout.h"
#include "window/Control.h"
#include "window/Gdi.h"
#include "window/Handles.h"
#include "window/MouseTracker.h"
#include "window/PictureButton.h"

namespace gw {

namespace {

constexpr COLORREF kUnpainted = RGB(1, 2, 3);

// A 64 x 64 canvas filled with a colour no picture uses; a picture placed at 4, 4.
class Canvas {
public:
    explicit Canvas(int size = 64) : dc_(CreateCompatibleDC(nullptr)), size_(size) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
        old_ = SelectObject(dc_.get(), bitmap_.get());
        gw::UniqueBrush brush(CreateSolidBrush(kUnpainted));
        RECT all{0, 0, size, size};
        FillRect(dc_.get(), &all, brush.get());
    }
    ~Canvas() { SelectObject(dc_.get(), old_); }
    HDC Dc() const { return dc_.get(); }
    bool Painted(int x, int y) const { return GetPixel(dc_.get(), x, y) != kUnpainted; }
    // Every pixel, row after row.
    std::vector<std::uint32_t> Pixels() const {
        GdiFlush();
        const auto* first = static_cast<const std::uint32_t*>(bits_);
        return {first, first + static_cast<std::size_t>(size_) * size_};
    }

private:
    gw::UniqueDc dc_;
    gw::UniqueBitmap bitmap_;
    void* bits_ = nullptr;
    int size_;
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
        // A button's hover picture, which lies in the button's control.
        InControl("IMGDESCSCROLLUP_MO", "imgDescScrollUp"),
        InControl("IMGDESCSCROLLDOWN_MO", "imgDescScrollDown"),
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

// A form as a button sees it: a scale the test sets, the skin's pictures, and the
// repaints asked for.
class FakeForm : public gw::ControlHost {
public:
    void Put(gw::Control& control) { Attach(control); }

    gw::Scaling HostScale() const noexcept override { return scale; }
    const gw::PictureSkin& HostPictures() const noexcept override { return skin_; }
    std::shared_ptr<const gw::UniqueBitmap> HostBitmap(const char* resource, POINT origin) const override {
        return std::make_shared<const gw::UniqueBitmap>(gw::LoadScaledBitmap(resource, skin_, scale, origin));
    }
    void InvalidateControl(const gw::Control&) override { ++repaints; }
    void ControlVisibilityChanged() override {}

    gw::Scaling scale;
    int repaints = 0;

private:
    gw::PictureSkin skin_{ui::layout::BitmapSets, RGB(255, 0, 255)};
};

// What a control draws on a canvas of its own.
std::vector<std::uint32_t> Drawn(const gw::Control& control) {
    Canvas canvas(128);
    control.Paint(canvas.Dc());
    return canvas.Pixels();
}

TEST(PictureButton, LightsWhileThePointerIsOverItAndClicksOnIt) {
    // A scroll button over a background, as the form routes the mouse to it; pictures
    // of the same place and scale show what the button should draw.
    FakeForm form;
    gw::Control back("back", 0, 0, 60, 60, true);
    gw::PictureButton button("button", 4, 4, 24, 43, true, "IMGDESCSCROLLUP", "IMGDESCSCROLLUP_MO");
    gw::Picture normal("normal", 4, 4, 24, 43, true, "IMGDESCSCROLLUP");
    gw::Picture hover("hover", 4, 4, 24, 43, true, "IMGDESCSCROLLUP_MO");
    for (gw::Control* control : {&back, static_cast<gw::Control*>(&button), static_cast<gw::Control*>(&normal),
                                 static_cast<gw::Control*>(&hover)})
        form.Put(*control);
    const std::vector<std::uint32_t> litAt100 = Drawn(hover);
    ASSERT_NE(Drawn(normal), litAt100);
    const std::vector<gw::Control*> stack{&back, &button};
    gw::MouseTracker mouse(stack);
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };

    struct Step {
        const char* what;
        std::function<void()> act;
        bool lit;
        int clicks;
    };
    const POINT on{10, 10}, off{50, 50};
    const Step steps[] = {
        {"leave without enter", [&] { mouse.MouseLeave(); }, false, 0},
        {"enter", [&] { mouse.MouseMove(on); }, true, 0},
        {"move on it",
         [&] {
             mouse.MouseMove({20, 40});
         },
         true, 0},
        {"click",
         [&] {
             mouse.MouseDown(gw::MouseButton::Left, on);
             mouse.MouseUp(gw::MouseButton::Left, on);
         },
         true, 1},
        {"right click",
         [&] {
             mouse.MouseDown(gw::MouseButton::Right, on);
             mouse.MouseUp(gw::MouseButton::Right, on);
         },
         true, 1},
        {"press on it, release off it",
         [&] {
             mouse.MouseDown(gw::MouseButton::Left, on);
             mouse.MouseUp(gw::MouseButton::Left, off);
         },
         false, 1},
        {"enter and leave the window",
         [&] {
             mouse.MouseMove(on);
             mouse.MouseLeave();
         },
         false, 1},
        {"hidden under the pointer",
         [&] {
             mouse.MouseMove(on);
             button.Hide();
             mouse.Recheck();
         },
         false, 1},
        {"shown under the pointer",
         [&] {
             button.Show();
             mouse.Recheck();
         },
         true, 1},
        // On a monitor of another DPI both pictures come in the 200% set.
        {"rescaled lit", [&] { form.scale = gw::Scaling(192); }, true, 1},
        {"rescaled left", [&] { mouse.MouseMove(off); }, false, 1},
        {"lit again", [&] { mouse.MouseMove(on); }, true, 1},
    };
    for (const Step& step : steps) {
        const bool wasLit = button.Lit();
        const int repaints = form.repaints;
        step.act();
        EXPECT_EQ(button.Lit(), step.lit) << step.what;
        EXPECT_EQ(clicks, step.clicks) << step.what;
        EXPECT_EQ(Drawn(button), Drawn(step.lit ? hover : normal)) << step.what;
        if (wasLit != step.lit) {
            EXPECT_GT(form.repaints, repaints) << step.what << ": the change is drawn";
        }
    }
    EXPECT_NE(Drawn(button), litAt100) << "the 200% set is drawn at 192 dpi";
}

TEST(PictureButton, DimmedItDrawsItsPictureGreyAtEveryScaleAndIsNotLit) {
    FakeForm form;
    gw::PictureButton button("button", 4, 4, 24, 43, true, "IMGDESCSCROLLUP", "IMGDESCSCROLLUP_MO");
    gw::Picture normal("normal", 4, 4, 24, 43, true, "IMGDESCSCROLLUP");
    form.Put(button);
    form.Put(normal);
    const auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); };
    for (const int dpi : {96, 192}) {
        form.scale = gw::Scaling(dpi);
        const RECT inside = button.DeviceBounds();
        const std::vector<std::uint32_t> plain = Drawn(normal);
        button.SetLit(false);
        button.SetDimmed(true);
        const std::vector<std::uint32_t> dimmed = Drawn(button);
        button.SetLit(true);
        EXPECT_EQ(Drawn(button), dimmed) << dpi << " dpi: the pointer does not light it";
        int plainRange[2] = {255, 0}, dimmedRange[2] = {255, 0};  // the darkest and brightest channel
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 128 + x;
                const bool within = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                if (!within) {
                    ASSERT_EQ(dimmed[i], plain[i]) << dpi << " dpi: nothing around it changes, at " << x << "," << y;
                    continue;
                }
                const std::uint32_t d = dimmed[i];
                ASSERT_TRUE(channel(d, 16) == channel(d, 8) && channel(d, 8) == channel(d, 0))
                    << dpi << " dpi: grey at " << x << "," << y;
                for (int shift : {0, 8, 16}) {
                    plainRange[0] = std::min(plainRange[0], channel(plain[i], shift));
                    plainRange[1] = std::max(plainRange[1], channel(plain[i], shift));
                }
                dimmedRange[0] = std::min(dimmedRange[0], channel(d, 0));
                dimmedRange[1] = std::max(dimmedRange[1], channel(d, 0));
            }
        }
        EXPECT_LT(dimmedRange[1] - dimmedRange[0], plainRange[1] - plainRange[0]) << dpi << " dpi: less contrast";
        EXPECT_GT(dimmedRange[1], dimmedRange[0]) << dpi << " dpi: the picture still shows";
        button.SetDimmed(false);
        button.SetLit(false);
        EXPECT_EQ(Drawn(button), plain) << dpi << " dpi: undimmed, the skin's picture again";
    }
}

}  // namespace

}  // namespace gw
