#include "app/views/AccuracyPlots.h"

#include "plot/VelaGraphic.h"

void SetUpAccuracyPlot(TVelaGraphic& plot) {
    plot.AutoGrid = false;
    plot.SetGrid(4, 5);
    // The abscissae are the steps k.
    plot.WholeX = true;
    plot.SetDrawMode(1);
}
