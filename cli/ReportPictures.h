#pragma once
// The report's two accuracy plots painted without a window.

#include "app/study/ReportImage.h"

class TMatrix;

// The picture of an accuracy plot (the state variance or the criteria) as the
// window shows it at its design size: the plot's data matrix drawn with the
// window's settings, without the plot's client edge. Needs a QApplication.
TRgbImage AccuracyPlotPicture(TMatrix* data);
