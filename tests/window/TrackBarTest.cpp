// The trajectory view's track bar at its design place: drawn, and taking the
// mouse, below its group box's frame line.
#include <QGroupBox>
#include <QPainter>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "app/window/TrackBar.h"
#include "tests/window/WindowFixture.h"

namespace {

class TrackBarTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        driver->Run();
        driver->ShowPage(wpTrajectories);
        QApplication::processEvents();
        bar = qobject_cast<TTrackBar*>(window->Trajectories.trTrackNumber);
        ASSERT_TRUE(bar);
    }
    TTrackBar* bar = nullptr;
};

// The bar's pixels are those that change when it is hidden; the frame line's
// last row is the lowest row above the box's contents that differs from the
// box's inside, in the bar's middle column.
TEST_F(TrackBarTest, DrawnBelowTheGroupBoxsFrameLine) {
    EXPECT_EQ(bar->geometry(), QRect(6, 14, 31, 347)) << "the design place";
    const QImage withBar = window->Trajectories.gbTraction->grab().toImage();
    bar->hide();
    const QImage without = window->Trajectories.gbTraction->grab().toImage();
    bar->show();
    const int middle = bar->geometry().center().x();
    const int contentsTop = window->Trajectories.gbTraction->contentsRect().top();
    const QRgb inside = without.pixel(middle, contentsTop + 4);
    int frameLine = -1;
    for (int y = 0; y < contentsTop; ++y)
        if (without.pixel(middle, y) != inside) frameLine = y;
    ASSERT_GT(frameLine, bar->y()) << "the frame line crosses the bar's rectangle";
    int barTop = withBar.height();
    for (int y = 0; y < withBar.height() && barTop == withBar.height(); ++y)
        for (int x = bar->x(); x <= bar->geometry().right(); ++x)
            if (withBar.pixel(x, y) != without.pixel(x, y)) {
                barTop = y;
                break;
            }
    EXPECT_GT(barTop, frameLine) << "thumb and ticks clear of the frame";
    EXPECT_EQ(bar->y() + bar->FrameClearance(), contentsTop);

    // Enlarged four times, as one looks at it up close.
    const QImage corner = withBar.copy(0, 0, 140, 80);
    EXPECT_TRUE(corner.scaled(corner.size() * 4).save("window-track-bar-top-x4.png"));
}

TEST_F(TrackBarTest, TheMouseTakesTheThumbWhereItIsDrawn) {
    const int middle = bar->width() / 2;
    const int top = bar->FrameClearance();
    ASSERT_GT(top, 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(middle, top - 2));
    EXPECT_FALSE(bar->isSliderDown()) << "nothing is drawn above the thumb";
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(middle, top - 2));
    EXPECT_EQ(bar->value(), 0);

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(middle, top + 4));
    EXPECT_TRUE(bar->isSliderDown());
    QTest::mouseMove(bar, QPoint(middle, bar->height() + 20));
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::mouseMove(bar, QPoint(middle, top + 4));
    EXPECT_EQ(bar->value(), 0);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(middle, top + 4));
    EXPECT_FALSE(bar->isSliderDown());
}

}  // namespace
