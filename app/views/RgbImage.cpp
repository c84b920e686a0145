#include "app/views/RgbImage.h"

#include <cstring>

TRgbImage ToRgbImage(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    TRgbImage image;
    image.Width = rgb.width();
    image.Height = rgb.height();
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * 3;
    image.Bytes.resize(rowBytes * static_cast<std::size_t>(image.Height));
    // Qt pads its rows to four bytes; the encoder takes them packed.
    for (int y = 0; y < image.Height; ++y)
        std::memcpy(image.Bytes.data() + rowBytes * static_cast<std::size_t>(y), rgb.constScanLine(y), rowBytes);
    return image;
}
