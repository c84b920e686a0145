// The report pictures: baseline JPEG at quality 90 that decodes to the picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/study/ReportJpeg.h"
#include "platform/Exceptions.h"
#include "tests/support/DecodedJpeg.h"

namespace {

// Rows follow one another with no padding, 3 bytes a pixel, so pixel (x, y) starts at byte (y *
// width + x) * 3: at width 304, pixel (40, 80) starts at 73080. The casts come first so that the
// products are formed in std::size_t, not in int.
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

// Undecodable bytes record a failure here and give a default TDecodedJpeg, so the caller's checks
// go on without reading an empty optional.
TDecodedJpeg Decode(const std::vector<uint8_t>& jpeg) {
    const auto image = DecodeJpeg(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    EXPECT_TRUE(image.has_value()) << "not a JPEG file";
    return image.value_or(TDecodedJpeg{});
}

TEST(ReportJpeg, BaselineQuality90OfThePlotSize) {
    const auto jpeg = EncodeJpeg(Picture(304, 166));
    ASSERT_GE(jpeg.size(), 4u);
    // FF D8 is the start-of-image marker that opens a JPEG stream.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const TDecodedJpeg d = Decode(jpeg);
    EXPECT_EQ(d.Width, 304);
    EXPECT_EQ(d.Height, 166);
    EXPECT_EQ(d.Components, 3);
    EXPECT_FALSE(d.Progressive);
    // Quality 90 scales the standard luminance table by 0.2: its first entry 16 becomes 3.
    EXPECT_EQ(d.LumaQuant0, 3);
    const auto at = [&](int x, int y, int c) { return d.Rgb[(static_cast<std::size_t>(y) * d.Width + x) * 3 + c]; };
    // Both points lie far from the colour edge at x = 152, where lossy coding smears red into
    // blue; the tolerance of 8 covers what error remains in the flat areas.
    EXPECT_NEAR(at(40, 80, 0), 255, 8);
    EXPECT_NEAR(at(40, 80, 2), 0, 8);
    EXPECT_NEAR(at(260, 80, 0), 0, 8);
    EXPECT_NEAR(at(260, 80, 2), 255, 8);
}

// One pixel is less than an 8 x 8 block, so the encoder has to fill the rest of the block itself.
TEST(ReportJpeg, SinglePixel) { EXPECT_EQ(Decode(EncodeJpeg(Picture(1, 1))).Width, 1); }

TEST(ReportJpeg, BadPicturesAreRefused) {
    TRgbImage shortBuffer = Picture(10, 10);
    shortBuffer.Bytes.pop_back();
    // The short buffer holds 299 bytes where 10 x 10 needs 300. The last picture has a buffer of
    // the right size, 70000 * 3 bytes, so its width alone is at fault: JPEG stores it in 16 bits,
    // at most 65535.
    const TRgbImage cases[] = {TRgbImage{}, TRgbImage{0, 5, {}}, TRgbImage{-1, 1, {0, 0, 0}}, shortBuffer,
                               TRgbImage{70000, 1, std::vector<uint8_t>(210000)}};
    for (const auto& image : cases)
        EXPECT_THROW(EncodeJpeg(image), EWriteError) << image.Width << " x " << image.Height;
}

}  // namespace
