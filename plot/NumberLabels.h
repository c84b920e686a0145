#pragma once
// Number texts of the plot: grid labels and the coordinate read-out, with the
// decimal separator of the user's locale (QLocale).

#include <QString>

// "%.2f.." of the value: «0,50..».
QString GridLabelX(double value);
// A whole value as a whole number: «3»; any other as GridLabelX.
QString WholeLabelX(double value);
// "%.4f.." of the value, shortened to 7 characters and "..": «0,2500...», «12,5000..».
QString GridLabelY(double value);
// "(%1.6f; %1.6f)  " of the point, at most 255 characters.
QString ReadoutText(double x, double y);
