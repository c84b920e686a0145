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

// Each picture pixel for pixel, as drawn without antialiasing; top row first.
// K the key colour (magenta), O the outline, W paper white, B ink blue,
// L and F the folder's back and front, D the disk, S the shutter grey, Y and R
// the star's gold and its rim. Every picture keeps the bottom-left pixel K.
struct TMenuPictureCase {
    const char* Name;
    QImage (*Draw)();
    const char* Rows[16];
};

// clang-format off
const TMenuPictureCase kMenuPictures[] = {
    {"Clear", ClearPicture,
     {"KKKKKKKKKKKKKKKK", "KKOOOOOOOOKKKKKK", "KKOWWWWWWOOKKKKK", "KKOWWWWWWOWOKKKK",
      "KKOWWWWWWOOOOKKK", "KKOWWWWBWWWWOKKK", "KKOWWWBBBWWWOKKK", "KKOWWBWBWBWWOKKK",
      "KKOWBWWBWWBWOKKK", "KKOWBWWWWWBWOKKK", "KKOWBWWWWWBWOKKK", "KKOWWBWWWBWWOKKK",
      "KKOWWWBBBWWWOKKK", "KKOWWWWWWWWWOKKK", "KKOOOOOOOOOOOKKK", "KKKKKKKKKKKKKKKK"}},
    {"Load", LoadPicture,
     {"KKKKKOOOOOOOOKKK", "KKKKKOWWWWWWOOKK", "KKKKKOWWWWWWOWOK", "KKKKKOWWWWWWOOOO",
      "KKKKKOWWWWWWWWWO", "KKKKKOWBBBBBBBWO", "KOOOOOWWWWWWWWWO", "KOLLLOWBBBBBBBWO",
      "KOLLLOWWWWWWWWWO", "KOLLOOOOOOOOOOOO", "KOLOFFFFFFFFFFOO", "KOOFFFFFFFFFFOWO",
      "KOOFFFFFFFFFFOWO", "KOFFFFFFFFFFOOOO", "KOOOOOOOOOOOKKKK", "KKKKKKKKKKKKKKKK"}},
    {"Save", SavePicture,
     {"KKKKKKKKKKKKKKKK", "KOOOOOOOOOOOOOKK", "KODOWWWWWWWWODOK", "KODOWWWWWWWWODOK",
      "KODOWWWWWWWWODOK", "KODOWWWWWWWWODOK", "KODOOOOOOOOOODOK", "KODDDDDDDDDDDDOK",
      "KODDDDDDDDDDDDOK", "KODDOOOOOOOODDOK", "KODDOSSSDDSODDOK", "KODDOSSSDDSODDOK",
      "KODDOSSSDDSODDOK", "KODDOSSSSSSODDOK", "KOOOOOOOOOOOOOOK", "KKKKKKKKKKKKKKKK"}},
    {"About", AboutPicture,
     {"KKKKKKKKKKKKKKKK", "KKKKKKKKRKKKKKKK", "KKKKKKKRRKKKKKKK", "KKKKKKKRRKKKKKKK",
      "KKKKKKRYRKKKKKKK", "KRRRRRYYYRRRRRRK", "RYYYYYYYYYYYYYRR", "KRRYYYYYYYYYYRKK",
      "KKKRYYYYYYYYRKKK", "KKKKRYYYYYYRKKKK", "KKKRYYYYYYYRKKKK", "KKKRYYYRRYYRKKKK",
      "KKKRYRRKKRRRKKKK", "KKKRRKKKKKKRKKKK", "KKKRKKKKKKKKKKKK", "KKKKKKKKKKKKKKKK"}},
};
// clang-format on

QRgb MenuPictureColour(char letter) {
    switch (letter) {
        case 'K': return kMenuPictureKeyColour;
        case 'O': return qRgb(0, 0, 0);
        case 'W': return qRgb(255, 255, 255);
        case 'B': return qRgb(0, 0, 160);
        case 'L': return qRgb(192, 160, 64);
        case 'F': return qRgb(255, 216, 96);
        case 'D': return qRgb(0, 64, 160);
        case 'S': return qRgb(192, 192, 192);
        case 'Y': return qRgb(255, 200, 0);
        case 'R': return qRgb(160, 112, 0);
    }
    ADD_FAILURE() << "no colour for " << letter;
    return 0;
}

TEST(MenuPictures, PixelForPixel) {
    for (const TMenuPictureCase& c : kMenuPictures) {
        SCOPED_TRACE(c.Name);
        const QImage picture = c.Draw();
        ASSERT_EQ(picture.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(picture.pixel(x, y), MenuPictureColour(c.Rows[y][x])) << "at " << x << ", " << y;
    }
}

}  // namespace
