#pragma once
// The report's two accuracy plots painted without a window.

#include <vector>

#include "app/study/ReportImage.h"
#include "plot/CustomGraphic.h"

class TMatrix;

// The picture of an accuracy plot (the state variance or the criteria) as the
// window shows it at its design size: the plot's data matrix drawn with the
// window's settings and the legend's keys, without the plot's client edge.
// Needs a QApplication.
TRgbImage AccuracyPlotPicture(TMatrix* data, const std::vector<TCurveKey>& legend = {});
