/*
 * Gives a plot a fixed grid instead of the automatic one.
 */
#include "app/views/AccuracyPlots.h"

#include "plot/VelaGraphic.h"

void SetUpAccuracyPlot(TVelaGraphic& plot) {
    plot.AutoGrid = false;
    plot.SetGrid(4, 5);
    plot.SetDrawMode(1);
}
