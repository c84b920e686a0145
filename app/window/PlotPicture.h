#pragma once
// Pictures of a plot for files and the clipboard: the plot as it shows now,
// drawn at its own size or a larger one, as a bitmap or as SVG.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <filesystem>

class TCustomGraphic;

enum TPictureFormat { pfPng, pfSvg };

// The picture size of the plot as it shows: its client area.
QSize PlotPictureSize(const TCustomGraphic& plot);

// The plot drawn on `size` pixels (its client area's size): the same data,
// range, styles, colours and font. A whole multiple of the plot's own size
// is the screen's picture enlarged, text, pens and markers included, so that
// it prints as the screen shows; at another size the layout follows the size
// (grid counts too, when the plot takes them from its size). At the plot's
// own size this is its CreateBitmap.
QImage PlotBitmap(const TCustomGraphic& plot, QSize size);
// The same drawing as an SVG document of `size` pixels.
QByteArray PlotSvg(const TCustomGraphic& plot, QSize size);

// Writes the picture as the whole file, or leaves an earlier file as it was
// and fails with EWriteError.
void SavePlotPicture(const TCustomGraphic& plot, const std::filesystem::path& file, TPictureFormat format, QSize size);
