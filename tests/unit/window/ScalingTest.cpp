#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "SkinLayout.h"
#include "window/Dpi.h"
#include "window/Gdi.h"
#include "window/PictureScaling.h"

namespace gw {

namespace {

constexpr int kDpis[] = {96, 120, 144, 168, 192, 240, 288};

// The launcher's skin: bitmaps drawn at the layout's scales, see-through in fuchsia.
constexpr const auto& kSets = ui::layout::BitmapSets;
constexpr std::uint32_t kKey = 0xFF00FF;
constexpr gw::PictureSkin kSkin{kSets, RGB(255, 0, 255)};

RECT RectOf(const ui::layout::Place& place) {
    return {place.Left, place.Top, place.Left + place.Width, place.Top + place.Height};
}

TEST(Scaling, ScalesEdgesToTheNearestPixelSoThatNeighboursStayAdjacent) {
    struct Case {
        int dpi, layout, device;
    };
    static constexpr Case cases[] = {
        {96, 37, 37},  {192, 432, 864}, {192, 449, 898}, {144, 449, 674},  // 673.5: halves go up
        {144, 33, 50}, {120, 3, 4},     {120, -3, -4},   {144, -1, -1},    // -1.5 goes up to -1
    };
    for (const Case& c : cases) EXPECT_EQ(gw::Scaling(c.dpi).Edge(c.layout), c.device) << c.dpi << " " << c.layout;

    // Rows of the list lie edge to edge in the layout, and so they do at any scale,
    // without gaps or overlaps, though their heights may differ by a pixel.
    for (int dpi : kDpis) {
        const gw::Scaling scale(dpi);
        RECT above = scale.Rect(RectOf(ui::layout::ControlAt("imgModList1")));
        RECT below = scale.Rect(RectOf(ui::layout::ControlAt("imgModList2")));
        EXPECT_EQ(above.bottom, below.top) << dpi;
        EXPECT_EQ(above.left, below.left) << dpi;
    }
    EXPECT_EQ(gw::Scaling(144).Length(11), 17);  // a font's height, 16.5 rounded
    EXPECT_EQ(gw::Scaling(0).Dpi(), 96) << "an unknown DPI is the layout's";
}

TEST(Scaling, APointHitsTheLayoutPixelThatIsDrawnUnderIt) {
    // The device pixels that a layout pixel's scaled edges hold turn back into that
    // layout pixel, and no other: the mouse and the pictures agree at every point.
    for (int dpi : kDpis) {
        const gw::Scaling scale(dpi);
        for (int layout = -20; layout < 500; ++layout) {
            for (int device = scale.Edge(layout); device < scale.Edge(layout + 1); ++device) {
                ASSERT_EQ(scale.ToLayout(device), layout) << dpi << " " << device;
            }
        }
    }
}

TEST(Scaling, PicksTheBitmapSetMadeForTheScaleElseTheNearestLargerOne) {
    struct Case {
        int dpi, set;
    };
    static constexpr Case cases[] = {{72, 100},  {96, 100},  {97, 200},  {120, 200},
                                     {144, 200}, {192, 200}, {240, 200}, {288, 200}};
    for (const Case& c : cases) EXPECT_EQ(gw::PickBitmapSet(kSets, c.dpi), c.set) << c.dpi;
    EXPECT_EQ(gw::PickBitmapSet({}, 192), 100) << "a skin without sets has its 100% bitmaps";
    EXPECT_EQ(gw::BitmapSetName("ROWSEL", 100), "ROWSEL");
    EXPECT_EQ(gw::BitmapSetName("ROWSEL", 200), "ROWSEL_200");
}

TEST(PictureScaling, TakesTheKeyAsAPixelOfRedGreenAndBlue) {
    EXPECT_EQ(gw::PixelOf(RGB(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(gw::PixelOf(RGB(255, 0, 255)), kKey);
}

// A picture drawn at 200%: a key-coloured band, `keyWidth` pixels at 100%, on the
// left of an opaque area whose columns alternate between two colours.
gw::Pixels Striped(int width, int height, int keyWidth) {
    gw::Pixels pixels{width * 2, height * 2, {}};
    for (int y = 0; y < pixels.Height; ++y) {
        for (int x = 0; x < pixels.Width; ++x) {
            pixels.Data.push_back(x < keyWidth * 2 ? kKey : (x % 2 == 0 ? 0x204060 : 0x406080));
        }
    }
    return pixels;
}

TEST(PictureScaling, KeepsTheKeyExactAndBlendsOnlyOpaquePixels) {
    const gw::Pixels source = Striped(20, 6, 7);
    for (int dpi : kDpis) {
        for (POINT origin : {POINT{0, 0}, POINT{3, 5}, POINT{75, 253}}) {
            const gw::Scaling scale(dpi);
            const gw::Pixels result = gw::ScalePicture(source, 200, scale, origin, kKey);
            ASSERT_EQ(result.Width, scale.Edge(origin.x + 20) - scale.Edge(origin.x)) << dpi;
            ASSERT_EQ(result.Height, scale.Edge(origin.y + 6) - scale.Edge(origin.y)) << dpi;
            // The band ends where the layout's edge at origin + 7 is drawn.
            const int keyEnd = scale.Edge(origin.x + 7) - scale.Edge(origin.x);
            std::set<std::uint32_t> opaque;
            for (int y = 0; y < result.Height; ++y) {
                for (int x = 0; x < result.Width; ++x) {
                    ASSERT_EQ(result.At(x, y) == kKey, x < keyEnd) << dpi << " at " << x << "," << y;
                    if (x >= keyEnd) opaque.insert(result.At(x, y));
                }
            }
            // Beside the band no pixel takes anything of the key's colour: the red of
            // every opaque pixel stays between the stripes' 0x20 and 0x40.
            for (std::uint32_t pixel : opaque) {
                EXPECT_GE(pixel >> 16, 0x20u) << dpi;
                EXPECT_LE(pixel >> 16, 0x40u) << dpi;
            }
            if (dpi == 192) {
                EXPECT_EQ(result.Data, source.Data) << "the set's own scale copies it";
            } else if (dpi < 192) {
                EXPECT_TRUE(opaque.contains(0x305070)) << dpi << ": stripes narrower than a pixel blend";
            }
        }
    }
}

TEST(PictureScaling, AnOpaqueColourThatAveragesToTheKeyIsMovedOffIt) {
    // Four opaque pixels, each one step off fuchsia, whose average rounds to it.
    const gw::Pixels nearKey{2, 2, {0xFF00FE, 0xFE00FF, 0xFE00FF, 0xFF00FE}};
    const gw::Pixels result = gw::ScalePicture(nearKey, 200, gw::Scaling(96), {0, 0}, kKey);
    ASSERT_EQ(result.Width, 1);
    ASSERT_EQ(result.Height, 1);
    EXPECT_NE(result.At(0, 0), kKey);
    EXPECT_EQ(result.At(0, 0) & 0xFF00FF, 0xFF00FFu) << "only one step off";
}

TEST(PictureScaling, TheWindowsOutlineScalesWithItsEdges) {
    // The background's see-through pixels at any scale are exactly those that the
    // scaled edges of the outline's areas (client rows and columns of the main
    // window, both ends included) hold.
    const RECT background = RectOf(ui::layout::ControlAt("imgBackground"));
    for (int dpi : {120, 144, 168, 192, 240}) {
        const gw::Scaling scale(dpi);
        gw::UniqueBitmap bitmap = gw::LoadScaledBitmap("IMGBACKGROUND", kSkin, scale,
                                                       {background.left, background.top});
        ASSERT_TRUE(bitmap) << dpi;
        const gw::Pixels pixels = gw::PixelsOf(bitmap.get());
        const RECT device = scale.Rect(background);
        ASSERT_EQ(pixels.Width, device.right - device.left) << dpi;
        ASSERT_EQ(pixels.Height, device.bottom - device.top) << dpi;
        int wrong = 0;
        for (int y = 0; y < pixels.Height; ++y) {
            for (int x = 0; x < pixels.Width; ++x) {
                bool inside = false;
                for (const ui::layout::Area& a : ui::layout::Outline) {
                    inside = inside ||
                             (scale.Edge(a.Top) <= y + device.top && y + device.top < scale.Edge(a.Bottom + 1) &&
                              scale.Edge(a.Left) <= x + device.left && x + device.left < scale.Edge(a.Right + 1));
                }
                if ((pixels.At(x, y) == kKey) != inside) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << dpi;
    }
}

}  // namespace

}  // namespace gw
