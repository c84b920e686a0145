#pragma once
// The two accuracy plots of the page "Моделирование" (the state variance and
// the criteria), set up alike in the window and in the report made without it.

#include <vector>

#include "plot/CustomGraphic.h"

class TVelaGraphic;
struct TModellingResults;

// One accuracy plot at the window's design size: the plot panel's width and its
// upper half; the single border leaves 304 x 166 for the picture.
inline constexpr int AccuracyPlotWidth = 308;
inline constexpr int AccuracyPlotHeight = 170;

// A fixed grid of 4 vertical and 5 horizontal intervals, lines with point markers.
void SetUpAccuracyPlot(TVelaGraphic& plot);

// The legend of the run's criteria plot, or of its validation sample's: each
// curve's short name and slot. A run without the reference filters has none,
// so its plot stays as it always was.
std::vector<TCurveKey> CriteriaLegend(const TModellingResults& results, bool validation);
