#include "cli/ReportPictures.h"

#include <cstring>

#include <QImage>

#include "plot/VelaGraphic.h"

namespace {

// Both accuracy plots share the plot panel of the window at its design size:
// 308 wide, 170 high each; the single border leaves 304 x 166 inside.
constexpr int PlotWidth = 308;
constexpr int PlotHeight = 170;

TRgbImage ToRgbImage(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    TRgbImage image;
    image.Width = rgb.width();
    image.Height = rgb.height();
    const std::size_t rowBytes = static_cast<std::size_t>(image.Width) * 3;
    image.Bytes.resize(rowBytes * static_cast<std::size_t>(image.Height));
    // Qt pads its rows to four bytes; the encoder takes them packed.
    for (int y = 0; y < image.Height; ++y) std::memcpy(image.Bytes.data() + rowBytes * y, rgb.constScanLine(y), rowBytes);
    return image;
}

}  // namespace

TRgbImage AccuracyPlotPicture(TMatrix* data) {
    TVelaGraphic plot;
    plot.SetBorderStyle(bsSingle);
    plot.resize(PlotWidth, PlotHeight);
    // The window's set-up of its state-variance and criteria plots.
    plot.AutoGrid = false;
    plot.SetGrid(4, 5);
    plot.SetDrawMode(1);
    plot.SetDataMatrix(data);
    const QImage picture = plot.CreateBitmap();
    // The plot only refers to the matrix, which the results own.
    plot.SetDataMatrix(nullptr);
    return ToRgbImage(picture);
}
