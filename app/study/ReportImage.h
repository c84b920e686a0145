#pragma once
// A picture of the report as the encoder takes it: 24-bit RGB, rows from the
// top, three bytes per pixel, no padding between rows.

#include <cstdint>
#include <vector>

struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Bytes;  // Width * Height * 3
};
