// The report pictures: baseline JPEG at quality 90 that decodes to the picture.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "app/study/ReportJpeg.h"
#include "platform/Exceptions.h"

namespace {

TRgbImage Picture(int width, int height) {
    TRgbImage image{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.Bytes[(static_cast<std::size_t>(y) * width + x) * 3];
            // Left half red, right half blue: wide flat areas survive compression.
            p[0] = x < width / 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < width / 2 ? 0 : 255;
        }
    return image;
}

struct Decoded {
    int width = 0, height = 0, components = 0;
    bool progressive = true;
    int lumaQuant0 = 0;
    std::vector<uint8_t> bytes;
};

Decoded Decode(const std::vector<uint8_t>& jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), jpeg.size());
    jpeg_read_header(&info, TRUE);
    Decoded d;
    d.progressive = info.progressive_mode;
    d.lumaQuant0 = info.quant_tbl_ptrs[0] ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
    jpeg_start_decompress(&info);
    d.width = static_cast<int>(info.output_width);
    d.height = static_cast<int>(info.output_height);
    d.components = info.output_components;
    d.bytes.resize(static_cast<std::size_t>(d.width) * d.height * d.components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = d.bytes.data() + static_cast<std::size_t>(info.output_scanline) * d.width * d.components;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return d;
}

TEST(ReportJpeg, BaselineQuality90OfThePlotSize) {
    const auto jpeg = EncodeJpeg(Picture(304, 166));
    ASSERT_GE(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const Decoded d = Decode(jpeg);
    EXPECT_EQ(d.width, 304);
    EXPECT_EQ(d.height, 166);
    EXPECT_EQ(d.components, 3);
    EXPECT_FALSE(d.progressive);
    // Quality 90 scales the standard luminance table by 0.2: its first entry 16 becomes 3.
    EXPECT_EQ(d.lumaQuant0, 3);
    const auto at = [&](int x, int y, int c) { return d.bytes[(static_cast<std::size_t>(y) * d.width + x) * 3 + c]; };
    EXPECT_NEAR(at(40, 80, 0), 255, 8);
    EXPECT_NEAR(at(40, 80, 2), 0, 8);
    EXPECT_NEAR(at(260, 80, 0), 0, 8);
    EXPECT_NEAR(at(260, 80, 2), 255, 8);
}

TEST(ReportJpeg, SinglePixel) { EXPECT_EQ(Decode(EncodeJpeg(Picture(1, 1))).width, 1); }

TEST(ReportJpeg, BadPicturesAreRefused) {
    TRgbImage shortBuffer = Picture(10, 10);
    shortBuffer.Bytes.pop_back();
    const TRgbImage cases[] = {TRgbImage{}, TRgbImage{0, 5, {}}, TRgbImage{-1, 1, {0, 0, 0}}, shortBuffer,
                               TRgbImage{70000, 1, std::vector<uint8_t>(210000)}};
    for (const auto& image : cases)
        EXPECT_THROW(EncodeJpeg(image), EWriteError) << image.Width << " x " << image.Height;
}

}  // namespace
