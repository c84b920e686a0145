#include "app/window/PlotPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "app/window/WidgetText.h"
#include "platform/FileReplace.h"
#include "plot/VelaGraphic.h"

namespace {

// A plot of its own for one picture, so that the window's plot keeps its size
// and state. Painting happens here, not on the screen.
class TPlotCopy : public TVelaGraphic {
public:
    TPlotCopy(const TCustomGraphic& plot, QSize size) {
        SetBorderStyle(plot.BorderStyle());
        setFont(plot.font());
        SetColor(plot.Color());
        AssignColors(plot.Colors());
        AssignWidths(plot.PenWidths());
        AssignStyles(plot.PenStyles());
        SetCurveKeys(plot.CurveKeys());
        SetDrawMode(plot.DrawMode());
        LabelOffsetX = plot.LabelOffsetX;
        LabelOffsetY = plot.LabelOffsetY;
        LabelScaleX = plot.LabelScaleX;
        LabelScaleY = plot.LabelScaleY;
        LogX = plot.LogX;
        LogY = plot.LogY;
        // The range the plot shows, not one refitted here.
        AutoReal = false;
        SetDataMatrix(plot.DataMatrix());
        SetReal(plot.RealRect());
        AutoGrid = plot.AutoGrid;
        WholeX = plot.WholeX;
        resize(size + QSize(2 * EdgeWidth(), 2 * EdgeWidth()));
        if (AutoGrid)
            UpdateGrid();
        else
            SetGrid(plot.GridX(), plot.GridY());
    }
    ~TPlotCopy() override { SetDataMatrix(nullptr); }

    void PaintOn(QPainter& canvas) {
        canvas.setFont(font());
        PaintClient(canvas);
    }
};

}  // namespace

QSize PlotPictureSize(const TCustomGraphic& plot) {
    const int edge = plot.EdgeWidth();
    return plot.size() - QSize(2 * edge, 2 * edge);
}

namespace {

// How many times larger than the plot's own picture `size` is, when it is a
// whole multiple of it; else 1.
int EnlargementOf(const TCustomGraphic& plot, QSize size) {
    const QSize own = PlotPictureSize(plot);
    if (own.isEmpty()) return 1;
    const int factor = size.width() / own.width();
    return factor > 1 && own * factor == size ? factor : 1;
}

}  // namespace

QImage PlotBitmap(const TCustomGraphic& plot, QSize size) {
    const int factor = EnlargementOf(plot, size);
    if (factor == 1) return TPlotCopy(plot, size).CreateBitmap();
    // Laid out as on the screen, then every length (text, pens, markers) drawn `factor` times larger.
    TPlotCopy copy(plot, size / factor);
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.setDotsPerMeterX(qRound(copy.logicalDpiX() / 0.0254));
    bitmap.setDotsPerMeterY(qRound(copy.logicalDpiY() / 0.0254));
    bitmap.setDevicePixelRatio(factor);
    {
        QPainter canvas(&bitmap);
        copy.PaintOn(canvas);
    }
    bitmap.setDevicePixelRatio(1);
    return bitmap.convertToFormat(QImage::Format_RGB888);
}

QByteArray PlotSvg(const TCustomGraphic& plot, QSize size) {
    const int factor = EnlargementOf(plot, size);
    TPlotCopy copy(plot, size / factor);
    QByteArray document;
    QBuffer output(&document);
    QSvgGenerator generator;
    generator.setOutputDevice(&output);
    generator.setSize(size);
    // The drawing's own units are the screen's pixels; the document is `factor` times as large.
    generator.setViewBox(QRect(QPoint(0, 0), size / factor));
    // Text in points comes out as large as on the screen.
    generator.setResolution(copy.logicalDpiX());
    generator.setTitle(Cp1251Text(plot.GetTitle()));
    {
        QPainter canvas(&generator);
        copy.PaintOn(canvas);
    }
    return document;
}

void SavePlotPicture(const TCustomGraphic& plot, const std::filesystem::path& file, TPictureFormat format, QSize size) {
    QByteArray content;
    if (format == pfSvg) {
        content = PlotSvg(plot, size);
    } else {
        QBuffer output(&content);
        output.open(QIODevice::WriteOnly);
        PlotBitmap(plot, size).save(&output, "PNG");
    }
    // The length is passed explicitly because PNG data contains zero bytes.
    ReplaceFile(file, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}
