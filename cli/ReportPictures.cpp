#include "cli/ReportPictures.h"

#include <QImage>

#include "app/views/AccuracyPlots.h"
#include "app/views/RgbImage.h"
#include "plot/VelaGraphic.h"

TRgbImage AccuracyPlotPicture(TMatrix* data, const std::vector<TCurveKey>& legend) {
    TVelaGraphic plot;
    plot.SetBorderStyle(bsSingle);
    plot.resize(AccuracyPlotWidth, AccuracyPlotHeight);
    SetUpAccuracyPlot(plot);
    plot.SetCurveKeys(legend);
    plot.SetDataMatrix(data);
    const QImage picture = plot.CreateBitmap();
    // The plot only refers to the matrix, which the results own.
    plot.SetDataMatrix(nullptr);
    return ToRgbImage(picture);
}
