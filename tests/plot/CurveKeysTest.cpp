// The plot's curve keys: the slot each curve row is drawn in, and the legend
// they make right of the plotting area.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/Exceptions.h"
#include "tests/plot/PlotFixture.h"

namespace {

// Flat curves at heights 1, 2, 3 over the abscissae 0, 1, 2, range 0 ... 4.
struct TThreeCurves {
    // Row 0 holds the abscissae and row r the curve of constant height r, so a row's number is
    // also the height at which to look for its line.
    std::unique_ptr<TMatrix> Data = MakeMatrix({{0, 1, 2}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    std::unique_ptr<TVelaGraphic> Plot;

    TThreeCurves(int width, int height) : Plot(MakePlot(width, height)) {
        Plot->AutoReal = false;
        Plot->SetReal({0, 0, 2, 4});
        // One interval each way puts the grid lines on the edges, away from the pixels the tests
        // sample.
        Plot->SetGrid(1, 1);
        Plot->SetDataMatrix(Data.get());
    }
    ~TThreeCurves() { Plot->SetDataMatrix(nullptr); }
    QColor CurveColourAt(const QImage& picture, int row) const {
        // The abscissa 1.5 lies between the data points 1 and 2, so the sample hits the line
        // itself and not a point.
        const QPoint p = Plot->RealToScreen(1.5, row);
        return PixelAt(picture, p.x(), p.y());
    }
};

// Whether some pixel of the rectangle has the colour.
bool ColourIn(const QImage& picture, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(picture, x, y) == colour) return true;
    return false;
}

}  // namespace

// Two keys for three curves: rows 1 and 2 take slots 5 and 10, while row 3 has no key and keeps
// slot 3 - 1 = 2.
TEST(CurveKeys, GiveRowsTheirSlotsAndRowsPastThemKeepTheirOwn) {
    TThreeCurves three(400, 300);
    const TColorTable& colours = DefaultCurveColors();
    three.Plot->SetCurveKeys({{"ОПТ", 5}, {"ФЧ", 10}});
    const QImage picture = three.Plot->CreateBitmap();
    SavePicture(picture, "curve_keys");
    EXPECT_EQ(three.CurveColourAt(picture, 1), colours[5]);
    EXPECT_EQ(three.CurveColourAt(picture, 2), colours[10]);
    EXPECT_EQ(three.CurveColourAt(picture, 3), colours[2]);
}

TEST(CurveKeys, ASlotOutsideTheTableFailsAndChangesNothing) {
    TThreeCurves three(400, 300);
    three.Plot->SetCurveKeys({{"АОФ", 0}});
    for (int slot : {kCurveSlots, -1}) {
        // The first key of the refused list is valid and differs from the one set before, so a
        // list applied key by key up to the bad slot would show up as slot 1.
        EXPECT_THROW(three.Plot->SetCurveKeys({{"АОФ", 1}, {"?", slot}}), EAccessViolation) << slot;
        ASSERT_EQ(three.Plot->CurveKeys().size(), 1u);
        EXPECT_EQ(three.Plot->CurveKeys()[0].Slot, 0);
    }
}

TEST(CurveKeys, LegendStandsRightOfTheAreaItNarrows) {
    TThreeCurves three(400, 300);
    const QRect bare = three.Plot->PlotRect();
    EXPECT_TRUE(three.Plot->CurveKeys().empty());
    three.Plot->SetCurveKeys({{"АОФ", 0}, {"РФК", 6}, {"ФЧ", 10}});
    const QRect narrowed = three.Plot->PlotRect();
    EXPECT_EQ(narrowed.left(), bare.left());
    EXPECT_EQ(narrowed.top(), bare.top());
    EXPECT_EQ(narrowed.bottom(), bare.bottom());
    const QFontMetrics metrics(three.Plot->font());
    // Room for the widest name, its stroke and the gaps, and no more than that.
    EXPECT_GT(bare.right() - narrowed.right(), metrics.horizontalAdvance("РФК") + 16);
    EXPECT_LT(bare.right() - narrowed.right(), metrics.horizontalAdvance("РФК") + 40);

    const QImage picture = three.Plot->CreateBitmap();
    SavePicture(picture, "curve_legend");
    // The strip between the narrowed right edge and the bare one, three text lines high: one line
    // for each key.
    const QRect legend(narrowed.right() + 1, narrowed.top(), bare.right() - narrowed.right(), 3 * metrics.height());
    for (int slot : {0, 6, 10}) EXPECT_TRUE(ColourIn(picture, legend, DefaultCurveColors()[slot])) << slot;
    // No curve runs into the legend.
    EXPECT_FALSE(ColourIn(picture, legend, DefaultCurveColors()[1]));
    // The curves end at the narrowed area's right edge.
    const QPoint end = three.Plot->RealToScreen(2, 2);
    EXPECT_EQ(end.x(), narrowed.right());
}

TEST(CurveKeys, ALowPlotSpreadsTheLegendOverColumns) {
    TThreeCurves low(500, 80);
    std::vector<TCurveKey> keys;
    for (int slot = 0; slot < 10; ++slot) keys.push_back({"К" + QString::number(slot), slot});
    // A single key measures the width of one column, which the expected edge below is built from.
    low.Plot->SetCurveKeys({keys.begin(), keys.begin() + 1});
    const int oneColumn = low.Plot->PlotRect().right();
    low.Plot->SetCurveKeys(keys);
    const int lineHeight = QFontMetrics(low.Plot->font()).height();
    // The 24 pixels above the area are not used. With a line height of 15, 56 / 15 gives 3 rows,
    // and 10 keys rounded up need 4 columns.
    const int rows = (80 - 24) / lineHeight;
    const int columns = (10 + rows - 1) / rows;
    // With one column the edge would agree by definition and the test would show nothing.
    ASSERT_GT(columns, 1);
    const int columnWidth = 500 - 20 - oneColumn;
    EXPECT_EQ(low.Plot->PlotRect().right(), 500 - 20 - columns * columnWidth);
    SavePicture(low.Plot->CreateBitmap(), "curve_legend_columns");
}
