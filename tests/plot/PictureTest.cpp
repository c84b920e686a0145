// What the plot paints, checked pixel by pixel; every picture is also saved
// under pictures/ in the build tree for looking at.
#include <gtest/gtest.h>

#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include "platform/Cp1251.h"
#include "plot/NumberLabels.h"
#include "tests/plot/PlotFixture.h"

namespace {

// Offsets in screen pixels: Dy grows downwards, so the tip of the triangle that points up is at
// -5.
struct TOffset {
    int Dx, Dy;
};

// Pixels around the marker centre that its shape covers and that it leaves
// free; the curve's own line runs through dy = 0, so no case uses that row.
struct TMarkerShape {
    const char* Name;
    std::vector<TOffset> Covered;
    std::vector<TOffset> Free;
};

// The index is the curve slot, so the order must follow the plot's marker table. For slot 0 the
// square covers its corners at 3 pixels from the centre and leaves those at 4 free.
const TMarkerShape kShapes[] = {
    {"square", {{-3, -3}, {3, -3}, {-3, 3}, {3, 3}, {0, -3}, {0, 3}}, {{-4, -4}, {4, 4}, {0, -4}, {0, 4}}},
    {"diamond", {{0, -5}, {0, 5}, {-2, -2}, {2, 2}, {0, -4}}, {{-3, -3}, {3, 3}, {-3, 3}, {0, -6}, {0, 6}}},
    {"triangle up", {{0, -5}, {0, -3}, {-4, 2}, {4, 2}, {0, 2}}, {{0, 3}, {-3, -3}, {3, -3}, {0, -6}}},
    {"triangle down", {{0, 5}, {0, 3}, {-4, -2}, {4, -2}, {0, -2}}, {{0, -3}, {-3, 3}, {3, 3}, {0, 6}}},
    {"circle", {{0, -4}, {0, 4}, {0, -2}, {2, 2}, {-2, -2}}, {{-4, -4}, {4, 4}, {-4, 4}, {4, -4}, {0, -5}}},
    {"triangle right", {{-2, -4}, {-2, 4}, {-2, -2}, {1, -2}, {1, 2}}, {{-3, -2}, {-3, 2}, {3, -3}, {-2, -5}, {-2, 5}}},
    {"triangle left", {{2, -4}, {2, 4}, {2, -2}, {-1, -2}, {-1, 2}}, {{3, -2}, {3, 2}, {-3, -3}, {2, -5}, {2, 5}}},
    {"upright bar", {{-1, -3}, {1, -3}, {-1, 3}, {1, 3}, {0, -2}}, {{-2, -2}, {2, 2}, {0, -4}, {0, 4}, {2, -3}}},
    {"cross", {{0, 0}, {-3, -3}, {3, 3}, {-3, 3}, {3, -3}}, {{0, -3}, {0, 3}, {-1, -4}, {1, 4}, {-6, -6}}},
    {"plus", {{0, 0}, {0, -4}, {0, 4}, {-4, 0}, {4, 0}}, {{-3, -3}, {3, 3}, {-3, 3}, {3, -3}, {0, -6}}},
    {"flat bar", {{-3, -1}, {3, -1}, {-3, 1}, {3, 1}, {0, 0}}, {{0, -2}, {0, 2}, {-2, -3}, {2, 3}}},
    {"hourglass", {{0, -4}, {0, 4}, {-4, -4}, {4, 4}, {0, -3}, {0, 3}}, {{-3, -1}, {3, 1}, {-4, 2}, {0, -5}, {0, 5}}},
};
// The tests index the table by slot, so a slot added to the plot needs its shape here before this
// builds.
static_assert(std::size(kShapes) == kCurveSlots);

// Five flat curves at heights 1 ... 5 over the abscissae 0, 1, 2, range fixed to 0 ... 6.
struct TFiveCurves {
    std::unique_ptr<TMatrix> Data =
        MakeMatrix({{0, 1, 2}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}}, "Пять кривых");
    std::unique_ptr<TVelaGraphic> Plot = MakePlot(400, 300);

    // The draw mode picks what is painted: 0 gives lines, 1 lines with markers, 2 no curves.
    explicit TFiveCurves(uint8_t drawMode) {
        Plot->AutoReal = false;
        // The range leaves one unit free below the lowest curve and above the highest, so no
        // marker meets an edge of the area.
        Plot->SetReal({0, 0, 2, 6});
        Plot->SetGrid(1, 1);
        Plot->SetDrawMode(drawMode);
        Plot->SetDataMatrix(Data.get());
    }
    // The plot was given a bare pointer to the matrix, so it is detached while the matrix still
    // exists.
    ~TFiveCurves() { Plot->SetDataMatrix(nullptr); }
};

// Both sides are brought to one format first: a grabbed screen and a bitmap may store the same
// colours differently, and images of different formats do not compare equal.
bool SamePictures(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_RGB888) == b.convertToFormat(QImage::Format_RGB888);
}

// A text written black on white with its top-left corner at the point, in the
// plot's font, on a picture of the plot's bitmap size.
QImage WrittenText(const TVelaGraphic& plot, const QSize& size, const QPoint& topLeft, const QString& text) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kWhite);
    // A font sized in points takes its pixel size from the resolution of what it is painted on.
    // The picture gets the plot's own, 96 dots per inch being 3780 per metre, or the letters would
    // differ in size.
    picture.setDotsPerMeterX(qRound(plot.logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(plot.logicalDpiY() / 0.0254));
    QPainter canvas(&picture);
    canvas.setFont(plot.font());
    canvas.setPen(QColor(0, 0, 0));
    // The text is placed by its baseline, so the ascent is added to reach it from the wanted top
    // edge.
    canvas.drawText(topLeft.x(), topLeft.y() + canvas.fontMetrics().ascent(), text);
    // Painting must be finished before the picture is read and converted.
    canvas.end();
    return picture.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

TEST(Picture, MarkersHaveTheirSlotsShapeAndColour) {
    TFiveCurves five(1);
    const QImage picture = five.Plot->CreateBitmap();
    SavePicture(picture, "five_curves_markers");
    // Slot s is the curve of height s + 1, and its marker is looked at on the middle point,
    // abscissa 1. The slots after the fifth are covered by the thirteen-curve test.
    for (int slot = 0; slot < 5; ++slot) {
        const QColor colour = five.Plot->GetColors(slot);
        const QPoint centre = five.Plot->RealToScreen(1, slot + 1);
        for (const TOffset& o : kShapes[slot].Covered)
            EXPECT_EQ(PixelAt(picture, centre.x() + o.Dx, centre.y() + o.Dy), colour)
                << kShapes[slot].Name << " covers " << o.Dx << ", " << o.Dy;
        for (const TOffset& o : kShapes[slot].Free)
            EXPECT_EQ(PixelAt(picture, centre.x() + o.Dx, centre.y() + o.Dy), kWhite)
                << kShapes[slot].Name << " leaves " << o.Dx << ", " << o.Dy;
        // The line between the points is the same colour.
        EXPECT_EQ(PixelAt(picture, centre.x() + 40, centre.y()), colour) << kShapes[slot].Name;
    }
}

TEST(Picture, LinesOnlyInDrawModeZeroAndNoCurvesInOtherModes) {
    TFiveCurves lines(0);
    const QImage picture = lines.Plot->CreateBitmap();
    SavePicture(picture, "five_curves_lines");
    TFiveCurves none(2);
    const QImage empty = none.Plot->CreateBitmap();
    for (int slot = 0; slot < 5; ++slot) {
        // Both plots have the same size and range, so one centre serves both pictures.
        const QPoint centre = lines.Plot->RealToScreen(1, slot + 1);
        EXPECT_EQ(PixelAt(picture, centre.x(), centre.y()), lines.Plot->GetColors(slot));
        // A square or a triangle pointing up would colour the pixel three above the centre.
        EXPECT_EQ(PixelAt(picture, centre.x(), centre.y() - 3), kWhite) << "no marker in slot " << slot;
        EXPECT_EQ(PixelAt(empty, centre.x(), centre.y()), kWhite) << "no curve in slot " << slot;
    }
}

// The magnitude 1e300 fits no integer pixel coordinate, so the value must be limited before it is
// converted. The line then has to fill the edge row from the first pixel of the area to the last.
TEST(Picture, ValueFarOutsideRunsAlongTheEdgeWithoutMarker) {
    struct TCase {
        double Value;
        bool Top;
        uint8_t DrawMode;
    };
    // Lines alone are clamped the same way as lines with markers.
    for (const TCase& c : {TCase{1e6, true, 1}, {-1e300, false, 1}, {1e6, true, 0}, {-1e300, false, 0}}) {
        const auto data = MakeMatrix({{0, 1, 2}, {c.Value, c.Value, c.Value}});
        const auto plot = MakePlot(308, 170);
        plot->AutoReal = false;
        plot->SetDrawMode(c.DrawMode);
        plot->SetDataMatrix(data.get());
        const QImage picture = plot->CreateBitmap();
        SavePicture(picture, std::string(c.Top ? "far_above_" : "far_below_") + std::to_string(c.DrawMode));
        const QRect area = plot->PlotRect();
        const int edge = c.Top ? area.top() : area.bottom();
        // Screen rows grow downwards, so inward is +3 from the top edge and -3 from the bottom
        // one.
        const int inward = c.Top ? 3 : -3;
        for (int x = area.left(); x <= area.right(); ++x)
            ASSERT_EQ(PixelAt(picture, x, edge), QColor(0, 0, 255)) << "x " << x << ", mode " << int(c.DrawMode);
        const int middle = (area.left() + area.right()) / 2;
        // These three pixels belong to the side of slot 0's square that would reach into the area
        // if a marker were centred on the edge here.
        for (int dx : {-3, 0, 3}) EXPECT_NE(PixelAt(picture, middle + dx, edge + inward), QColor(0, 0, 255));
        plot->SetDataMatrix(nullptr);
    }
}

TEST(Picture, EmptyPlotShowsTheSilverGridAtItsPixelsAndNoTitle) {
    // 308 x 170 gives 10 by 5 intervals over 60 ... 288 and 24 ... 140.
    const auto plot = MakePlot(308, 170);
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "empty");
    // The lines are 228 / 10 = 22.8 pixels apart and rounded: 60 + 22.8 gives 83, and 60 + 68.4
    // gives 128. Row 130 lies between the horizontal lines at 117 and 140, so they do not disturb
    // the samples.
    for (int px : {60, 83, 106, 128, 151, 174, 197, 220, 242, 265, 288}) {
        EXPECT_EQ(PixelAt(picture, px, 130), kSilver) << "vertical line at " << px;
        if (px < 288) {
            EXPECT_EQ(PixelAt(picture, px + 2, 130), kWhite) << "beside " << px;
        }
    }
    // Counted up from the bottom in steps of 116 / 5 = 23.2: 140 - 23.2 gives 117 and 140 - 69.6
    // gives 70. Column 70 lies between the vertical lines at 60 and 83.
    for (int py : {140, 117, 94, 70, 47, 24}) {
        EXPECT_EQ(PixelAt(picture, 70, py), kSilver) << "horizontal line at " << py;
        if (py > 24) {
            EXPECT_EQ(PixelAt(picture, 70, py - 2), kWhite) << "above " << py;
        }
    }
    // The columns left of 60 are left out because the top y label starts at 24 - 8 = 16 and so
    // reaches into these rows.
    for (int y = 0; y < 24; ++y)
        for (int x = 60; x < picture.width(); ++x) ASSERT_EQ(PixelAt(picture, x, y), kWhite) << x << ", " << y;
    // At 22.8 pixels apart the x labels would cover each other: the second one
    // is left out, so the first ends on a free background.
    const int firstEnd = 50 + QFontMetrics(plot->font()).horizontalAdvance(GridLabelX(0));
    // The first label must run past 83 - 10 = 73, where the second would start; otherwise there
    // would be no overlap to avoid.
    ASSERT_GT(firstEnd, 83 - 10);
    // The x labels start 4 pixels below the area's bottom at 140. The strip ends before 96, where
    // the label of the third line at 106 begins, so ink found here could come from the second
    // label.
    for (int y = 144; y < 144 + QFontMetrics(plot->font()).height(); ++y)
        for (int x = firstEnd; x < 96 - 10; ++x) ASSERT_EQ(PixelAt(picture, x, y), kWhite) << x << ", " << y;
}

TEST(Picture, OnlyColumnsInsideAFixedXRangeAreDrawn) {
    const auto data = MakeMatrix({{0, 1, 2, 3, 4}, {0.5, 0.5, 0.5, 0.5, 0.5}});
    const auto plot = MakePlot(308, 170);
    plot->AutoReal = false;
    // The range is given as left, bottom, right, top: abscissae 1 ... 3 out of the data's 0 ... 4,
    // heights 0 ... 1.
    plot->SetReal({1, 0, 3, 1});
    plot->SetGrid(1, 1);
    plot->SetDataMatrix(data.get());
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "fixed_x_range");
    const QRect area = plot->PlotRect();
    const int py = plot->RealToScreen(1, 0.5).y();
    // The samples are taken one pixel inside, since the grid's own lines run on the edges.
    EXPECT_EQ(PixelAt(picture, area.left() + 1, py), QColor(0, 0, 255));
    EXPECT_EQ(PixelAt(picture, area.right() - 1, py), QColor(0, 0, 255));
    // The columns at 0 and 4 would carry the line across both of these pixels if they were drawn.
    EXPECT_EQ(PixelAt(picture, area.left() - 5, py), kWhite);
    EXPECT_EQ(PixelAt(picture, area.right() + 5, py), kWhite);
    plot->SetDataMatrix(nullptr);
}

TEST(Picture, LogarithmicAxisDrawsDecadesEvenly) {
    // 10^v over a log axis paints exactly what v paints over a linear one;
    // values of 0 and below sit at 0.
    const auto powers = MakeMatrix({{1, 10, 100, 1000}, {1, 1000, 10, 100}, {0, -5, 1, 1}});
    // Each value is the decimal logarithm of the one above it, 1000 becoming 3. In the last row 0
    // and -5 have no logarithm and are expected at 0, where the 1s lie as well.
    const auto exponents = MakeMatrix({{0, 1, 2, 3}, {0, 3, 1, 2}, {0, 0, 0, 0}});
    const auto logPlot = MakePlot(308, 170);
    logPlot->LogX = true;
    logPlot->LogY = true;
    logPlot->SetDrawMode(1);
    logPlot->SetDataMatrix(powers.get());
    const auto linearPlot = MakePlot(308, 170);
    linearPlot->SetDrawMode(1);
    linearPlot->SetDataMatrix(exponents.get());
    const QImage picture = logPlot->CreateBitmap();
    SavePicture(picture, "log_axes");
    // The whole pictures are compared, labels included, so a logarithmic axis must also be
    // labelled with the exponents and not with the powers.
    EXPECT_TRUE(SamePictures(picture, linearPlot->CreateBitmap()));
    logPlot->SetDataMatrix(nullptr);
    linearPlot->SetDataMatrix(nullptr);
}

TEST(Picture, TitleNeedsSixtyPixelsAndIsShortenedWithDots) {
    // The two matrices differ in their name alone, so a difference between the pictures can come
    // from nothing but the title.
    const auto named = MakeMatrix({{0, 1}, {0, 1}}, "Заголовок");
    const auto unnamed = MakeMatrix({{0, 1}, {0, 1}});
    const auto plotNamed = MakePlot(59, 100);
    const auto plotUnnamed = MakePlot(59, 100);
    plotNamed->SetDataMatrix(named.get());
    plotUnnamed->SetDataMatrix(unnamed.get());
    EXPECT_TRUE(SamePictures(plotNamed->CreateBitmap(), plotUnnamed->CreateBitmap())) << "title at 59 pixels";
    plotNamed->resize(60, 100);
    plotUnnamed->resize(60, 100);
    EXPECT_FALSE(SamePictures(plotNamed->CreateBitmap(), plotUnnamed->CreateBitmap())) << "no title at 60 pixels";
    plotNamed->SetDataMatrix(nullptr);
    plotUnnamed->SetDataMatrix(nullptr);

    // A long title keeps as many characters as digits would fill the width, then "..".
    const std::string longName = "Траектория x(k) и ее оценка по фильтру оптимальной структуры";
    const auto longTitled = MakeMatrix({{0, 1}, {0, 1}}, longName);
    const auto plot = MakePlot(200, 100);
    // A digit counts as at least 8 pixels wide: with digits of 7 pixels 180 / 8 keeps 22
    // characters, with digits of 10 pixels 18.
    const int keep = (200 - 20) / std::max(QFontMetrics(plot->font()).horizontalAdvance(QLatin1Char('0')), 8);
    // The name must be longer than what is kept, or nothing would be shortened.
    ASSERT_LT(keep, static_cast<int>(QString::fromStdString(longName).size()));
    // The cut is made in the code page, where a character is one byte; cutting the UTF-8 text at a
    // byte count could split a Cyrillic letter.
    const std::string kept = Cp1251ToUtf8(Cp1251(longName).substr(0, keep));
    // This name is two characters longer than what is kept. Cutting it by the same rule drops its
    // dots and adds them again, so it is painted the same whether it is cut or not.
    const auto shortTitled = MakeMatrix({{0, 1}, {0, 1}}, kept + "..");
    // The same characters without dots must look different, which shows that the dots are really
    // painted.
    const auto withoutDots = MakeMatrix({{0, 1}, {0, 1}}, kept);
    plot->SetDataMatrix(longTitled.get());
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "long_title");
    plot->SetDataMatrix(shortTitled.get());
    EXPECT_TRUE(SamePictures(picture, plot->CreateBitmap()));
    plot->SetDataMatrix(withoutDots.get());
    EXPECT_FALSE(SamePictures(picture, plot->CreateBitmap()));
    plot->SetDataMatrix(nullptr);
}

TEST(Picture, TitleIsTheComplementOfTheBackground) {
    const auto data = MakeMatrix({{0, 1}, {0, 1}}, "ШШШШ");
    const auto plot = MakePlot(308, 170);
    plot->SetColor(QColor(20, 40, 60));
    plot->SetDataMatrix(data.get());
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "dark_background");
    bool complement = false;
    // The title's top is at 4 and its end at 308 - 20 = 288. One pixel of the full colour, 255
    // minus each background component, is enough, because the edges of letters may be blended.
    for (int y = 4; y < 20; ++y)
        for (int x = 200; x < 288; ++x) complement |= PixelAt(picture, x, y) == QColor(235, 215, 195);
    EXPECT_TRUE(complement);
    // This pixel lies right of the title's end, so it must show the plain background.
    EXPECT_EQ(PixelAt(picture, 295, 10), QColor(20, 40, 60));
    plot->SetDataMatrix(nullptr);
}

TEST(CreateBitmap, LeavesTheClientEdgeOutside) {
    struct TCase {
        TBorderStyle Border;
        QSize Size;
    };
    // The client edge takes 2 pixels on each side: 308 x 170 leaves 304 x 166 with it and the full
    // size without.
    for (const TCase& c : {TCase{bsSingle, {304, 166}}, {bsNone, {308, 170}}}) {
        const auto data = MakeMatrix({{0, 1, 2}, {1, 3, 2}});
        const auto plot = MakePlot(308, 170);
        plot->SetBorderStyle(c.Border);
        plot->SetDrawMode(1);
        plot->SetDataMatrix(data.get());
        const QImage bitmap = plot->CreateBitmap();
        EXPECT_EQ(bitmap.size(), c.Size);
        EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
        // The same picture as on the screen, inside the edge.
        const int edge = c.Border == bsSingle ? 2 : 0;
        // The grab holds the whole widget with its edge, so the bitmap has to match the part that
        // starts at (edge, edge).
        const QImage screen = plot->grab().toImage();
        EXPECT_TRUE(SamePictures(screen.copy(edge, edge, c.Size.width(), c.Size.height()), bitmap));
        if (c.Border == bsSingle) {
            SavePicture(screen, "with_client_edge");
            EXPECT_NE(PixelAt(screen, 0, 0), kWhite);
            EXPECT_NE(PixelAt(screen, 1, 1), kWhite);
        }
        plot->SetDataMatrix(nullptr);
    }
}

TEST(Picture, CurvesStayInsideThePlottingAreaAtTheMainWindowSizes) {
    // The window's criteria plot (4 by 5 intervals) and trajectory plot (band
    // curves in olive), with 100 steps; markers may reach 5 pixels beyond.
    struct TCase {
        const char* Picture;
        int Width, Height, Curves;
        bool FixedGrid;
    };
    for (const TCase& c :
         {TCase{"criteria_100_steps", 308, 170, 5, true}, {"trajectory_100_steps", 470, 200, 4, false}}) {
        // One row more than there are curves, for the abscissae. The matrix is built directly
        // here, so its name is converted to the code page by hand.
        auto data = std::make_unique<TMatrix>(c.Curves + 1, 100, Cp1251("Критерии I[e] для всех фильтров"));
        for (int k = 0; k < 100; ++k) {
            data->SetElement(0, k, k);
            // Each curve has its own frequency and amplitude, from 1.2 for the first to 2 for the
            // fifth, so they cross and reach the limits of the range at different places.
            for (int r = 1; r <= c.Curves; ++r) data->SetElement(r, k, std::sin(0.07 * k * r) * (1 + 0.2 * r));
        }
        const auto plot = MakePlot(c.Width, c.Height);
        if (c.FixedGrid) {
            plot->AutoGrid = false;
            plot->SetGrid(4, 5);
        } else {
            // The third curve takes the colour of the fourth, so the two band curves look alike.
            plot->SetColors(2, plot->GetColors(3));
        }
        plot->SetDrawMode(1);
        plot->SetDataMatrix(data.get());
        const QImage picture = plot->CreateBitmap();
        SavePicture(picture, c.Picture);
        const QRect reach = plot->PlotRect().adjusted(-5, -5, 5, 5);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if (reach.contains(x, y)) continue;
                for (const QColor& colour : plot->Colors()) {
                    // Black is skipped because the labels, and the title over a white background,
                    // are written in it outside the area.
                    if (colour != QColor(0, 0, 0)) {
                        ASSERT_NE(PixelAt(picture, x, y), colour) << x << ", " << y;
                    }
                }
            }
        plot->SetDataMatrix(nullptr);
    }
}

TEST(Picture, PenTablesShapeTheLines) {
    struct TCase {
        const char* Name;
        uint8_t Width;
        TPenStyle Style;
        int Thickness;   // coloured rows around the line
        bool Gaps;       // some pixels along the line stay free
        bool Invisible;  // no pixel of the line at all
    };
    // The clear pen counts as having gaps too: it covers 0 of the 100 sampled pixels, which is
    // fewer than 100.
    for (const TCase& c : {TCase{"solid 1", 1, psSolid, 1, false, false},
                           {"solid 3", 3, psSolid, 3, false, false},
                           {"dotted", 1, psDot, 1, true, false},
                           {"clear", 1, psClear, 0, true, true}}) {
        const auto data = MakeMatrix({{0, 1}, {0.5, 0.5}});
        const auto plot = MakePlot(308, 170);
        plot->SetGrid(1, 1);
        plot->AutoReal = false;
        TWidthTable widths;
        // The tables hold an entry for each slot; filling them whole spares the test from
        // depending on the slot its curve gets.
        widths.fill(c.Width);
        TStyleTable styles;
        styles.fill(c.Style);
        plot->AssignWidths(widths);
        plot->AssignStyles(styles);
        plot->SetDataMatrix(data.get());
        const QImage picture = plot->CreateBitmap();
        const int py = plot->RealToScreen(0, 0.5).y();
        const QColor blue(0, 0, 255);
        int covered = 0;
        // One blue pixel adds one, so a solid line gives exactly 100 and a dotted one something
        // between 1 and 99.
        for (int x = 100; x < 200; ++x) covered += PixelAt(picture, x, py) == blue;
        EXPECT_EQ(covered == 0, c.Invisible) << c.Name;
        EXPECT_EQ(covered < 100, c.Gaps) << c.Name;
        if (c.Thickness > 0) {
            // For thickness 3 the half is 1: rows py - 1 and py + 1 are blue, py - 2 and py + 2
            // white. Column 150 must fall on a dot of the dotted line, which a change of the
            // plot's size could shift.
            const int half = c.Thickness / 2;
            EXPECT_EQ(PixelAt(picture, 150, py - half), blue) << c.Name;
            EXPECT_EQ(PixelAt(picture, 150, py + half), blue) << c.Name;
            EXPECT_EQ(PixelAt(picture, 150, py - half - 1), kWhite) << c.Name;
            EXPECT_EQ(PixelAt(picture, 150, py + half + 1), kWhite) << c.Name;
        }
        plot->SetDataMatrix(nullptr);
    }
}

TEST(Picture, EverySlotHasItsMarkerAndTheThirteenthCurveRepeatsTheFirst) {
    // One row of abscissae and one curve more than there are slots: 12 slots make 14 rows, of
    // which 13 are curves.
    constexpr int rows = kCurveSlots + 2;
    const auto data = std::make_unique<TMatrix>(rows, 3, "");
    for (int c = 0; c < 3; ++c) data->SetElement(0, c, c);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < 3; ++c) data->SetElement(r, c, r);
    // The height keeps neighbouring curves further apart than the 6 pixels at which free pixels
    // are still looked for.
    const auto plot = MakePlot(400, 500);
    plot->AutoReal = false;
    plot->SetReal({0, 0, 2, rows});
    plot->SetGrid(1, 1);
    plot->SetDrawMode(1);
    plot->SetDataMatrix(data.get());
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "thirteen_curves");
    for (int row = 1; row < rows; ++row) {
        // Row 1 takes slot 0 and row 12 slot 11; row 13 comes round to slot 0 again, with the
        // first curve's shape and colour.
        const int slot = (row - 1) % kCurveSlots;
        const QColor colour = DefaultCurveColors()[slot];
        const QPoint centre = plot->RealToScreen(1, row);
        for (const TOffset& o : kShapes[slot].Covered)
            EXPECT_EQ(PixelAt(picture, centre.x() + o.Dx, centre.y() + o.Dy), colour)
                << "row " << row << ": " << kShapes[slot].Name << " covers " << o.Dx << ", " << o.Dy;
        for (const TOffset& o : kShapes[slot].Free)
            EXPECT_EQ(PixelAt(picture, centre.x() + o.Dx, centre.y() + o.Dy), kWhite)
                << "row " << row << ": " << kShapes[slot].Name << " leaves " << o.Dx << ", " << o.Dy;
    }
    plot->SetDataMatrix(nullptr);
}

TEST(Picture, GridCountsBelowOneDrawTheEdgesOnly) {
    const auto edges = MakePlot(308, 170);
    edges->SetGrid(1, 1);
    const auto zero = MakePlot(308, 170);
    // Zero and a negative count must both act as one interval, with no division by zero and no
    // missing edge.
    zero->SetGrid(0, -3);
    EXPECT_TRUE(SamePictures(edges->CreateBitmap(), zero->CreateBitmap()));
}

TEST(Picture, LabelsAndTitleSitAtTheirCorners) {
    // The window's 4 by 5 grid on 308 x 170: the labels stand 57 and 23 pixels
    // apart, so none is left out.
    const auto data = MakeMatrix({{0, 4}, {0, 1}}, "Дисперсия");
    const auto plot = MakePlot(308, 170);
    plot->AutoGrid = false;
    plot->SetGrid(4, 5);
    plot->SetDataMatrix(data.get());
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "labels");
    const QFontMetrics metrics(plot->font());
    struct TCell {
        QPoint TopLeft;
        QString Text;
    };
    std::vector<TCell> cells;
    // Below the area at (px - 10, bottom + 4); the last one kept inside the picture.
    for (int i = 0; i <= 4; ++i) {
        const QString label = GridLabelX(i);
        // The lines stand 228 / 4 = 57 pixels apart. The last label would start at 288 - 10 = 278;
        // when it is wider than 30 pixels it is moved left until it ends at the picture's edge.
        cells.push_back({{std::min(60 + 57 * i - 10, picture.width() - metrics.horizontalAdvance(label)), 144}, label});
    }
    // Left of the area at (left - 50, py - 8), or further left when wider.
    const int rows[] = {140, 117, 94, 70, 47, 24};
    for (int j = 0; j <= 5; ++j) {
        const QString label = GridLabelY(0.2 * j);
        // A label of up to 47 pixels starts at 10. A wider one ends 3 pixels before the area, so
        // one of 50 pixels starts at 7.
        cells.push_back({{std::min(10, 60 - 3 - metrics.horizontalAdvance(label)), rows[j] - 8}, label});
    }
    // The title ends at Width - 20 with its top at 4.
    const QString title = QString::fromUtf8("Дисперсия");
    cells.push_back({{288 - metrics.horizontalAdvance(title), 4}, title});
    for (const TCell& cell : cells) {
        // Just the cell of the text is compared, so grid lines and other labels elsewhere in the
        // picture do not matter.
        const QRect place(cell.TopLeft, QSize(metrics.horizontalAdvance(cell.Text), metrics.height()));
        EXPECT_EQ(picture.copy(place), WrittenText(*plot, picture.size(), cell.TopLeft, cell.Text).copy(place))
            << cell.Text.toStdString() << " at " << cell.TopLeft.x() << ", " << cell.TopLeft.y();
    }
    plot->SetDataMatrix(nullptr);
}

// On a plot of steps each label is the step itself, centred under its line
// (the last one kept inside the picture).
TEST(Picture, StepLabelsAreWholeNumbersCentredUnderTheirLines) {
    const auto data = MakeMatrix({{0, 7}, {0, 1}});
    const auto plot = MakePlot(308, 170);
    plot->AutoGrid = false;
    plot->SetGrid(4, 5);
    // The plot is asked for 4 intervals, yet a label is expected at each of the steps 0 ... 7:
    // with whole steps the labels follow the steps and not the grid count.
    plot->WholeX = true;
    plot->SetDataMatrix(data.get());
    const QImage picture = plot->CreateBitmap();
    SavePicture(picture, "step_labels");
    const QFontMetrics metrics(plot->font());
    for (int k = 0; k <= 7; ++k) {
        const QString label = QString::number(k);
        const int width = metrics.horizontalAdvance(label);
        // Half the width is a whole-number division, so a label 7 pixels wide starts 3 pixels left
        // of its line. The text must be placed with the same rounding to match to the pixel.
        const QPoint topLeft(std::min(plot->RealToScreen(k, 0).x() - width / 2, picture.width() - width), 144);
        const QRect place(topLeft, QSize(width, metrics.height()));
        EXPECT_EQ(picture.copy(place), WrittenText(*plot, picture.size(), topLeft, label).copy(place)) << k;
    }
    plot->SetDataMatrix(nullptr);
}
