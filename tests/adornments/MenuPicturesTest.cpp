// The tick picture of checked items and the four pictures of the main menu.
#include <gtest/gtest.h>

#include "adornments/CheckedGlyph.h"
#include "adornments/MenuPictures.h"

namespace {

TEST(CheckedGlyph, PixelForPixel) {
    // W white, G grey 128, B black; top row first.
    const char* const expected[16] = {
        "WWWWWWWWWWWWWWWW", "WGGGGGGGGGGGGGGW", "WGWWWWWWWWWWWWGW", "WGWWWWWWWWWWWWGW",
        "WGWWWWWWWWWBWWGW", "WGWWWWWWWWBBWWGW", "WGWWWWWWWBBBWWGW", "WGWWBWWWBBBWWWGW",
        "WGWWBBWBBBWWWWGW", "WGWWBBBBBWWWWWGW", "WGWWWBBBWWWWWWGW", "WGWWWWBWWWWWWWGW",
        "WGWWWWWWWWWWWWGW", "WGWWWWWWWWWWWWGW", "WGGGGGGGGGGGGGGW", "WWWWWWWWWWWWWWWW",
    };
    const QImage glyph = CheckedGlyph();
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    EXPECT_EQ(glyph.format(), QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb want = expected[y][x] == 'W'   ? qRgb(255, 255, 255)
                              : expected[y][x] == 'G' ? qRgb(128, 128, 128)
                                                      : qRgb(0, 0, 0);
            EXPECT_EQ(glyph.pixel(x, y), want) << "at " << x << ", " << y;
        }
}

TEST(MenuPictures, SixteenSquareOnTheKeyColourWithAMotif) {
    for (const QImage& picture : {ClearPicture(), LoadPicture(), SavePicture(), AboutPicture()}) {
        ASSERT_EQ(picture.size(), QSize(16, 16));
        EXPECT_EQ(picture.pixel(0, 15), MenuPictureKeyColour) << "the bottom-left pixel is the key colour";
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) drawn += picture.pixel(x, y) != MenuPictureKeyColour;
        EXPECT_GT(drawn, 40);
        EXPECT_LT(drawn, 256);
    }
}

}  // namespace
