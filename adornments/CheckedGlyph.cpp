/*
 * Builds the tick from a table of letters, one letter to a pixel, so each pixel has exactly one of
 * three colours and no blended shade escapes the key colour comparison in KeyedGlyph.
 */
#include "adornments/CheckedGlyph.h"

namespace {

// W white, G grey (128, 128, 128), B black; top row first.
const char* const kRows[16] = {
    "WWWWWWWWWWWWWWWW", "WGGGGGGGGGGGGGGW", "WGWWWWWWWWWWWWGW", "WGWWWWWWWWWWWWGW",
    "WGWWWWWWWWWBWWGW", "WGWWWWWWWWBBWWGW", "WGWWWWWWWBBBWWGW", "WGWWBWWWBBBWWWGW",
    "WGWWBBWBBBWWWWGW", "WGWWBBBBBWWWWWGW", "WGWWWBBBWWWWWWGW", "WGWWWWBWWWWWWWGW",
    "WGWWWWWWWWWWWWGW", "WGWWWWWWWWWWWWGW", "WGGGGGGGGGGGGGGW", "WWWWWWWWWWWWWWWW",
};

QRgb Colour(char c) {
    switch (c) {
        case 'G': return qRgb(128, 128, 128);
        case 'B': return qRgb(0, 0, 0);
        default: return qRgb(255, 255, 255);
    }
}

}  // namespace

QImage CheckedGlyph() {
    // KeyedGlyph works in this 24-bit format too, so its conversion leaves these colours as they
    // are.
    QImage glyph(16, 16, QImage::Format_RGB888);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) glyph.setPixel(x, y, Colour(kRows[y][x]));
    return glyph;
}
