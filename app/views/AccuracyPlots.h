#pragma once
// The two accuracy plots of the page "Моделирование" (the state variance and
// the criteria), set up alike in the window and in the report made without it.

class TVelaGraphic;

// One accuracy plot at the window's design size: the plot panel's width and its
// upper half; the single border leaves 304 x 166 for the picture.
inline constexpr int AccuracyPlotWidth = 308;
inline constexpr int AccuracyPlotHeight = 170;

// A fixed grid of 4 vertical and 5 horizontal intervals, lines with point markers.
void SetUpAccuracyPlot(TVelaGraphic& plot);
