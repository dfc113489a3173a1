/*
 * Feeds byte arrays held in memory to the PNG decoder, then compares the pictures built into the
 * exe with the PNG files of the skin folder. Accepted and refused input come first, because the
 * last test uses the same decoder to read its expected pixels. From there each picture goes file
 * to pixels, resource to pixels, and pixels to bitmaps and back, and the pixel data must be equal
 * at each stage.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "SkinLayout.h"
#include "window/Gdi.h"
#include "window/Png.h"

namespace gw {

namespace {

// The span only views the vector's memory, so the vector must outlive its use. A temporary passed
// straight into a `DecodePng` call is fine, as it lives until the full expression ends.
std::span<const std::byte> Bytes(const std::vector<unsigned char>& data) {
    return std::as_bytes(std::span(data.data(), data.size()));
}

// One fuchsia pixel, 8-bit RGB: the kind the build packs the skin into.
const std::vector<unsigned char> kFuchsia = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xF0, 0x1F, 0x00, 0x04, 0x00, 0x01, 0xFF, 0x22,
    0x0A, 0x3A, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST(Png, DecodesEightBitRgbExactly) {
    const gw::Pixels pixels = gw::DecodePng(Bytes(kFuchsia));
    ASSERT_EQ(pixels.Width, 1);
    ASSERT_EQ(pixels.Height, 1);
    // A pixel is 0xRRGGBB with the top byte zero. Fuchsia reads the same with red and blue
    // swapped, so this value alone does not prove the channel order.
    EXPECT_EQ(pixels.At(0, 0), 0xFF00FFu);
}

TEST(Png, RefusesWhatIsNotAnEightBitRgbPng) {
    // Kinds a decoder would convert (and a converted colour key might be lost), and
    // data that is no PNG at all: each gives an empty picture, never a crash.
    const std::vector<unsigned char> rgba = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xF0, 0xBF, 0x01, 0x00, 0x06, 0x7F, 0x02, 0x7F,
        0x0C, 0x46, 0x58, 0x7B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const std::vector<unsigned char> grey = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x3A, 0x7E, 0x9B, 0x55, 0x00,
        0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x70, 0x00, 0x00, 0x00, 0x42, 0x00, 0x41,
        0x29, 0x37, 0xF4, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    const std::vector<unsigned char> rgb16 = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x02, 0x00, 0x00, 0x00, 0xC0, 0xE7, 0x8F, 0x9D, 0x00, 0x00, 0x00,
        0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xFF, 0x9F, 0x81, 0xE1, 0xFF, 0x7F, 0x00, 0x0D, 0xF9,
        0x03, 0xFD, 0x15, 0x64, 0x86, 0xA3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // 45 of the 69 bytes: the start is still that of a good PNG, so the refusal has to come from
    // the data breaking off.
    const std::vector<unsigned char> truncated(kFuchsia.begin(), kFuchsia.begin() + 45);
    const std::vector<unsigned char> garbage = {'B', 'M', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* what;
        // A reference, so the arrays must be declared before the table and outlive it.
        const std::vector<unsigned char>& data;
    };
    const std::vector<unsigned char> empty;
    const Case cases[] = {{"RGBA", rgba},           {"grey", grey},      {"16-bit RGB", rgb16},
                          {"truncated", truncated}, {"no PNG", garbage}, {"empty", empty}};
    for (const Case& c : cases) {
        const gw::Pixels pixels = gw::DecodePng(Bytes(c.data));
        // A zero width is the sign of failure that callers test, and no pixels may be left behind
        // with it.
        EXPECT_EQ(pixels.Width, 0) << c.what;
        EXPECT_TRUE(pixels.Data.empty()) << c.what;
    }
}

// The whole of a file, or nothing when it cannot be read.
std::vector<unsigned char> ReadFile(const std::string& path) {
    // Binary mode keeps Windows from translating line ends inside the PNG. If the file does not
    // open, the iterators are at the end at once and the result is empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Png, EveryPictureOfTheExeIsItsCommittedPngPixelForPixel) {
    // The exe carries res/skin's PNGs: what the program decodes must be what the skin
    // scripts drew, the see-through key included.
    for (int set : ui::layout::BitmapSets) {
        for (const ui::layout::Place& picture : ui::layout::Pictures) {
            // One name serves as both resource and file name: the 100% set uses the plain name,
            // the 200% set adds "_200".
            const std::string name = gw::BitmapSetName(picture.Name, set);
            const std::string file = std::string(GATEWRIGHT_SKIN_FOLDER) + "/" + name + ".png";
            const gw::Pixels expected = gw::DecodePng(Bytes(ReadFile(file)));
            // Without this check a missing file and a missing resource would both give empty
            // pictures and compare as equal. A failed ASSERT ends the whole test, so later
            // pictures are then not looked at.
            ASSERT_GT(expected.Width, 0) << file;
            const gw::Pixels decoded = gw::LoadPictureResource(name.c_str());
            // `Data` is one flat run of pixels, so the sizes need their own check: 2 x 3 and 3 x 2
            // both hold six values.
            ASSERT_EQ(decoded.Width, expected.Width) << name;
            ASSERT_EQ(decoded.Height, expected.Height) << name;
            EXPECT_TRUE(decoded.Data == expected.Data) << name;
            // And the bitmap the controls draw holds the same pixels.
            gw::UniqueBitmap bitmap = gw::LoadBitmapResource(name.c_str());
            ASSERT_TRUE(bitmap) << name;
            EXPECT_TRUE(gw::PixelsOf(bitmap.get()).Data == expected.Data) << name;
            // So does each kind of bitmap made of them, at the depth its use wants.
            for (const auto& [use, depth] : {std::pair{gw::BitmapUse::SystemControl, 24},
                                            std::pair{gw::BitmapUse::FormDrawing, 32}}) {
                gw::UniqueBitmap made = gw::BitmapOf(decoded, use);
                BITMAP header{};
                // `GetObjectA` returns 0 for a handle that is no bitmap, so this also catches a
                // `BitmapOf` that made nothing.
                ASSERT_NE(GetObjectA(made.get(), sizeof header, &header), 0) << name;
                EXPECT_EQ(header.bmBitsPixel, depth) << name;
                // Pixels read back must not depend on the depth: the unused fourth byte of a
                // 32-bit pixel must not show up in `Data`.
                EXPECT_TRUE(gw::PixelsOf(made.get()).Data == expected.Data) << name << " at " << depth << " bits";
            }
        }
    }
    // An unknown name gives an empty result from both loaders, not an exception.
    EXPECT_EQ(gw::LoadPictureResource("NOSUCHPICTURE").Width, 0);
    EXPECT_FALSE(gw::LoadBitmapResource("NOSUCHPICTURE"));
}

}  // namespace

}  // namespace gw
