// How the plot fits its range to the data and its grid to its size.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/plot/PlotFixture.h"

namespace {

void ExpectRange(const TRealRect& range, double xMin, double yMin, double xMax, double yMax) {
    EXPECT_DOUBLE_EQ(range.XMin, xMin);
    EXPECT_DOUBLE_EQ(range.YMin, yMin);
    EXPECT_DOUBLE_EQ(range.XMax, xMax);
    EXPECT_DOUBLE_EQ(range.YMax, yMax);
}

}  // namespace

TEST(UpdateReal, FitsTheRangeToAllCurves) {
    const auto plot = MakePlot(200, 100);
    // The lowest value, -2, is in the first curve and the highest, 7, in the second, so a fit to
    // either curve alone gives a wrong range.
    const auto data = MakeMatrix({{1, 2, 4}, {0.5, -2, 3}, {7, 0, 1}});
    QSignalSpy changes(plot.get(), &TCustomGraphic::onRealChange);
    plot->SetDataMatrix(data.get());
    ExpectRange(plot->RealRect(), 1, -2, 4, 7);
    EXPECT_EQ(changes.count(), 1);
    // The matrix is declared after the plot and so is destroyed first; detaching it here keeps the
    // plot from holding a pointer to a dead matrix.
    plot->SetDataMatrix(nullptr);
}

TEST(UpdateReal, WidensARangeWithoutHeight) {
    struct TCase {
        std::vector<double> Abscissae, Values;
        TRealRect Range;
    };
    for (const TCase& c : {
             // A constant curve gets half a unit on either side.
             TCase{{0, 1, 2}, {3, 3, 3}, {0, 2.5, 2, 3.5}},
             // Equal abscissae keep XMin = XMax (the mapping then divides by 0.001).
             TCase{{5, 5}, {1, 2}, {5, 1, 5, 2}},
         }) {
        const auto plot = MakePlot(200, 100);
        const auto data = MakeMatrix({c.Abscissae, c.Values});
        plot->SetDataMatrix(data.get());
        ExpectRange(plot->RealRect(), c.Range.XMin, c.Range.YMin, c.Range.XMax, c.Range.YMax);
        plot->SetDataMatrix(nullptr);
    }
}

TEST(UpdateReal, SameMatrixAgainDoesNotRescaleButUpdateRealDoes) {
    const auto plot = MakePlot(200, 100);
    const auto data = MakeMatrix({{0, 1}, {1, 2}});
    plot->SetDataMatrix(data.get());
    // The value changes from 2 to 10 behind the plot's back: handing over the same pointer leaves
    // YMax at 2, and only UpdateReal reads the data again.
    data->SetElement(1, 1, 10);
    plot->SetDataMatrix(data.get());
    EXPECT_DOUBLE_EQ(plot->RealRect().YMax, 2);
    plot->UpdateReal();
    EXPECT_DOUBLE_EQ(plot->RealRect().YMax, 10);
    plot->SetDataMatrix(nullptr);
}

TEST(UpdateReal, FixedRangeStaysWithAutoRealOff) {
    const auto plot = MakePlot(200, 100);
    const auto data = MakeMatrix({{0, 1}, {1, 2}});
    plot->AutoReal = false;
    // The fixed range is far wider than the data (0 to 1 by 1 to 2), so a refit by either call
    // below would show.
    plot->SetReal({-5, -6, 5, 6});
    plot->SetDataMatrix(data.get());
    plot->UpdateReal();
    ExpectRange(plot->RealRect(), -5, -6, 5, 6);
    plot->SetDataMatrix(nullptr);
}

TEST(UpdateReal, WithoutDataTheRangeIsTheUnitSquareWithoutEvent) {
    const auto plot = MakePlot(200, 100);
    const auto data = MakeMatrix({{2, 3}, {4, 5}});
    plot->SetDataMatrix(data.get());
    // The spy starts after the first matrix is set, so it counts only what detaching emits.
    QSignalSpy changes(plot.get(), &TCustomGraphic::onRealChange);
    plot->SetDataMatrix(nullptr);
    ExpectRange(plot->RealRect(), 0, 0, 1, 1);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(plot->GetTitle(), "");
}

TEST(UpdateReal, AbscissaeWithoutCurvesGiveTheUnitHeight) {
    const auto plot = MakePlot(200, 100);
    // Row 0 alone still gives the X range, 2 to 7, while Y falls back to 0 to 1.
    const auto data = MakeMatrix({{2, 3, 7}});
    plot->SetDataMatrix(data.get());
    ExpectRange(plot->RealRect(), 2, 0, 7, 1);
    plot->SetDataMatrix(nullptr);
}

TEST(UpdateGrid, GridCountsFollowTheSize) {
    struct TCase {
        int Size, Intervals;
    };
    // Neighbouring sizes such as 59 and 60, 239 and 240, or 299 and 300 pin the exact width at
    // which the count steps up.
    for (const TCase& c :
         {TCase{59, 1}, {60, 2}, {200, 4}, {239, 4}, {240, 5}, {299, 5}, {300, 10}, {308, 10}, {600, 15}})
        EXPECT_EQ(MakePlot(c.Size, 100)->GridX(), c.Intervals) << "width " << c.Size;
    // Height has its own steps: 170 high already gives 5 intervals, while 239 wide still gives 4.
    for (const TCase& c : {TCase{39, 1}, {100, 3}, {159, 4}, {170, 5}, {343, 10}, {400, 15}})
        EXPECT_EQ(MakePlot(200, c.Size)->GridY(), c.Intervals) << "height " << c.Size;
}

TEST(UpdateGrid, ResizingChangesTheGridOnlyWithAutoGrid) {
    const auto plot = MakePlot(308, 170);
    // Only a shown widget gets its resize event, and processEvents lets pending events arrive
    // before the counts are read. The start size gives 10 by 5, so both counts must change to
    // reach 15 by 10.
    plot->show();
    plot->resize(600, 343);
    QCoreApplication::processEvents();
    EXPECT_EQ(plot->GridX(), 15);
    EXPECT_EQ(plot->GridY(), 10);

    plot->AutoGrid = false;
    QSignalSpy changes(plot.get(), &TCustomGraphic::onGridChange);
    plot->SetGrid(4, 5);
    plot->resize(308, 170);
    // With AutoGrid on, a width of 308 would give 10 intervals; 4 shows that the set grid stayed.
    // The single signal is the one from SetGrid, and the resize adds none.
    QCoreApplication::processEvents();
    EXPECT_EQ(plot->GridX(), 4);
    EXPECT_EQ(plot->GridY(), 5);
    EXPECT_EQ(changes.count(), 1);
}

namespace {

// The steps k are whole: on such an axis the vertical lines fall on whole
// values only, the count nearest the one asked for that divides the span.
TEST(WholeGridCount, DividesTheSpanNearestTheCountAskedFor) {
    const struct {
        double Width;
        int Wanted, Count;
    } cases[] = {
        {7, 4, 7},     // 1.75 apart before; 1 or 7: 7 is nearer 4
        {7, 10, 7},    //
        {29, 10, 1},   // a prime span: its ends alone
        {99, 10, 11},  // 9 and 11 are as near: the larger
        {12, 4, 4},    // already whole
        {1, 5, 1},     //
        {7.5, 4, 4},   // not whole: as asked
        {0, 4, 4},     //
        {-3, 4, 4},    //
    };
    for (const auto& c : cases) EXPECT_EQ(WholeGridCount(c.Width, c.Wanted), c.Count) << c.Width;
}

// The grid lines drawn on a plot of steps 0..7 asked for 4 intervals: one at
// every step, where before every 1.75 steps.
TEST(WholeGridCount, PlotOfStepsDrawsLinesAtWholeSteps) {
    const auto data = MakeMatrix({{0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 1, 2, 1, 2, 1, 2}});
    const auto plot = MakePlot(308, 170);
    plot->AutoGrid = false;
    plot->SetGrid(4, 5);
    plot->SetDrawMode(2);  // no curves over the lines
    plot->SetDataMatrix(data.get());
    const auto linesAt = [&](bool whole) {
        plot->WholeX = whole;
        const QImage picture = plot->CreateBitmap();
        std::vector<int> columns;
        const int y = plot->PlotRect().top() + 3;
        for (int x = 0; x < picture.width(); ++x)
            if (PixelAt(picture, x, y) == kSilver) columns.push_back(x);
        return columns;
    };
    EXPECT_EQ(linesAt(false).size(), 5u);
    const std::vector<int> whole = linesAt(true);
    ASSERT_EQ(whole.size(), 8u);
    for (int k = 0; k <= 7; ++k) EXPECT_EQ(whole[k], plot->RealToScreen(k, 1).x()) << k;
    plot->SetDataMatrix(nullptr);
}

}  // namespace
