#include "cli/ReportPictures.h"

#include <QImage>

#include "app/views/AccuracyPlots.h"
#include "app/views/RgbImage.h"
#include "plot/VelaGraphic.h"

TRgbImage AccuracyPlotPicture(TMatrix* data) {
    TVelaGraphic plot;
    plot.SetBorderStyle(bsSingle);
    plot.resize(AccuracyPlotWidth, AccuracyPlotHeight);
    SetUpAccuracyPlot(plot);
    plot.SetDataMatrix(data);
    const QImage picture = plot.CreateBitmap();
    // The plot only refers to the matrix, which the results own.
    plot.SetDataMatrix(nullptr);
    return ToRgbImage(picture);
}
