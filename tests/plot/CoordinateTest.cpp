// The coordinate rules of the plot: plotting area, real to pixel and back.
#include <gtest/gtest.h>

#include "plot/NearestPixel.h"
#include "tests/plot/PlotFixture.h"

// Ties go to the even neighbour, so 1.5 and 2.5 both give 2. Large values stop at 2^30 in either
// direction, which leaves room in an int to add a pixel offset such as 60, and NaN gives 0.
TEST(NearestPixel, RoundsHalfwayToEvenAndSaturates) {
    struct TCase {
        double Value;
        int Pixel;
    };
    for (const TCase& c : {TCase{0.5, 0},
                           {1.5, 2},
                           {2.5, 2},
                           {-0.5, 0},
                           {-1.5, -2},
                           {-2.5, -2},
                           {2.4999, 2},
                           {2.5001, 3},
                           {-7.6, -8},
                           {1e300, 1 << 30},
                           {-1e300, -(1 << 30)},
                           {std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(NearestPixel(c.Value), c.Pixel) << c.Value;
}

TEST(PlotRect, LeavesRoomForLabelsAndTitle) {
    const auto plot = MakePlot(308, 170);
    // 308 - 20 = 288 and 170 - 30 = 140. A QRect built from two points contains both of them, so
    // right() is 288.
    EXPECT_EQ(plot->PlotRect(), QRect(QPoint(60, 24), QPoint(288, 140)));
}

TEST(RealToScreen, MapsTheRangeOntoThePlottingArea) {
    // 180 x 154: the plotting area is 100 by 100 pixels, 60 ... 160 and 24 ... 124.
    const auto plot = MakePlot(180, 154);
    struct TCase {
        double X, Y;
        QPoint Pixel;
    };
    // Pixels count downwards while y grows upwards: 0.25 of 100 pixels is 25, and 124 - 25 = 99.
    // For (-1, 2) the result is 60 - 100 = -40 and 124 - 200 = -76, without clamping to the area.
    for (const TCase& c : {TCase{0, 0, {60, 124}},
                           {1, 1, {160, 24}},
                           {0.5, 0.25, {110, 99}},
                           // Halfway values go to the even pixel offset.
                           {0.125, 0.125, {72, 112}},
                           {0.375, 0.375, {98, 86}},
                           // Outside the range the pixel lies outside the area.
                           {-1, 2, {-40, -76}}})
        EXPECT_EQ(plot->RealToScreen(c.X, c.Y), c.Pixel) << c.X << ", " << c.Y;
}

TEST(RealToScreen, EqualBoundsDivideByOneThousandth) {
    const auto plot = MakePlot(180, 154);
    plot->AutoReal = false;
    plot->SetReal({2, 5, 2, 5});
    // The extent is zero, so 0.001 takes its place: 0.0005 / 0.001 of 100 pixels is 50, and 0.0002
    // / 0.001 is 20.
    EXPECT_EQ(plot->RealToScreen(2.0005, 5.0002), QPoint(60 + 50, 124 - 20));
}

TEST(ScreenToReal, InvertsRealToScreenOnTheStoredRange) {
    const auto plot = MakePlot(180, 154);
    plot->AutoReal = false;
    // The order is x start, y start, x end, y end.
    plot->SetReal({-1, 10, 3, 20});
    const TRealPoint corner = plot->ScreenToReal({60, 124});
    EXPECT_DOUBLE_EQ(corner.X, -1);
    EXPECT_DOUBLE_EQ(corner.Y, 10);
    // (85 - 60) / 100 * 4 - 1 = 0, and (124 - 49) / 100 * 10 + 10 = 17.5.
    const TRealPoint inside = plot->ScreenToReal({85, 49});
    EXPECT_DOUBLE_EQ(inside.X, 0);
    EXPECT_DOUBLE_EQ(inside.Y, 17.5);
}

TEST(ScreenToReal, AreaWithoutExtentGivesTheRangeStart) {
    // 80 x 54: right = left and bottom = top.
    const auto plot = MakePlot(80, 54);
    // The pixel distance would be divided by an extent of zero here, so the start of the range is
    // returned for both axes.
    const TRealPoint point = plot->ScreenToReal({70, 10});
    EXPECT_EQ(point.X, 0);
    EXPECT_EQ(point.Y, 0);
}

TEST(InPlotRect, IncludesTheEdges) {
    const auto plot = MakePlot(308, 170);
    struct TCase {
        QPoint Pixel;
        bool Inside;
    };
    // Both ends belong to the area: 288 and 140 are inside, 289 and 141 are the first pixels
    // outside.
    for (const TCase& c : {TCase{{60, 24}, true},
                           {{288, 140}, true},
                           {{100, 100}, true},
                           {{59, 100}, false},
                           {{289, 100}, false},
                           {{100, 23}, false},
                           {{100, 141}, false}})
        EXPECT_EQ(plot->InPlotRect(c.Pixel), c.Inside) << c.Pixel.x() << ", " << c.Pixel.y();
}
