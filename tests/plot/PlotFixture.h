#pragma once
// Helpers of the plot control tests: matrices from rows of values, plots of
// a given size, pixels of pictures, and pictures saved for looking at.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include "core/Matrix.h"
#include "plot/VelaGraphic.h"

// Row 0 the abscissae, every further row a curve; the name in UTF-8.
std::unique_ptr<TMatrix> MakeMatrix(std::initializer_list<std::vector<double>> rows, const std::string& name = "");

// A plot of the given outer size (the grid follows the size as on a resize).
std::unique_ptr<TVelaGraphic> MakePlot(int width, int height);

QColor PixelAt(const QImage& picture, int x, int y);

// Saves into the build tree (pictures/<name>.png) so that people can look at it.
void SavePicture(const QImage& picture, const std::string& name);

inline const QColor kWhite(255, 255, 255);
inline const QColor kSilver(192, 192, 192);
