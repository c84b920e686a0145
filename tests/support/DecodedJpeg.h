#pragma once
// libjpeg's own decoder for tests of the report pictures; a broken file fails
// the test instead of ending the process.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct TDecodedJpeg {
    int Width = 0, Height = 0, Components = 0;
    bool Progressive = true;
    int LumaQuant0 = 0;  // first entry of the luminance quantisation table
    std::vector<uint8_t> Rgb;
};

std::optional<TDecodedJpeg> DecodeJpeg(std::string_view bytes);
