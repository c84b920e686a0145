// The coordinate read-out under the held left button, and the double-click rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>

#include "tests/plot/PlotFixture.h"

namespace {

// A shown 308 x 170 plot with data; events go straight to the widget at
// client points (the widget point is 2 pixels further because of the edge).
class MousePlot : public ::testing::Test {
protected:
    void SetUp() override {
        plot->SetDataMatrix(data.get());
        plot->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { plot->SetDataMatrix(nullptr); }

    void Send(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF local = client + QPoint(2, 2);
        QMouseEvent event(type, local, plot->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(plot.get(), &event);
    }
    void Press(QPoint client) { Send(QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton); }
    void DoubleClick(QPoint client) { Send(QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton); }
    void Release(QPoint client) { Send(QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton); }
    void Move(QPoint client) { Send(QEvent::MouseMove, client, Qt::NoButton, Qt::NoButton); }

    // Dark pixels on the title line left of the title: the read-out text.
    int ReadoutInk() {
        const QImage screen = plot->grab().toImage();
        int ink = 0;
        for (int y = 4; y < 20; ++y)
            for (int x = 62; x < 200; ++x) ink += PixelAt(screen, x, y).lightness() < 128;
        return ink;
    }

    std::unique_ptr<TMatrix> data = MakeMatrix({{0, 1, 2}, {0, 1, 4}}, "Т");
    std::unique_ptr<TVelaGraphic> plot = MakePlot(308, 170);
    const QPoint inside{150, 80};
    const QPoint outside{20, 80};
};

}  // namespace

TEST_F(MousePlot, HoldingTheLeftButtonInsideShowsCoordinatesAndCross) {
    EXPECT_EQ(ReadoutInk(), 0);
    Press(inside);
    EXPECT_TRUE(plot->Tracking());
    Move(inside);
    EXPECT_TRUE(plot->ReadoutShown());
    EXPECT_EQ(plot->cursor().shape(), Qt::CrossCursor);
    const QImage shown = plot->grab().toImage();
    SavePicture(shown, "readout");
    EXPECT_GT(ReadoutInk(), 20);

    // Outside the plotting area the text goes and the cursor is the default one.
    Move(outside);
    EXPECT_FALSE(plot->ReadoutShown());
    EXPECT_EQ(plot->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ReadoutInk(), 0);

    Move(inside);
    EXPECT_TRUE(plot->ReadoutShown());
    Release(inside);
    EXPECT_FALSE(plot->Tracking());
    Move(inside);
    EXPECT_FALSE(plot->ReadoutShown());
    EXPECT_EQ(ReadoutInk(), 0);
}

TEST_F(MousePlot, ARepaintRemovesTheReadout) {
    Press(inside);
    Move(inside);
    ASSERT_TRUE(plot->ReadoutShown());
    plot->UpdateReal();
    EXPECT_FALSE(plot->ReadoutShown());
    EXPECT_EQ(ReadoutInk(), 0);
}

TEST_F(MousePlot, SecondPressOfADoubleClickDoesNotTrack) {
    Press(inside);
    Release(inside);
    DoubleClick(inside);
    EXPECT_FALSE(plot->Tracking());
    EXPECT_FALSE(plot->DoubleClicked());
    Move(inside);
    EXPECT_FALSE(plot->ReadoutShown());
    Release(inside);
    // The next single press tracks again.
    Press(inside);
    EXPECT_TRUE(plot->Tracking());
}

TEST_F(MousePlot, OnlyTheLeftButtonTracks) {
    Send(QEvent::MouseButtonPress, inside, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(plot->Tracking());
}

TEST_F(MousePlot, NoReadoutWithoutDataOrWhenSwitchedOff) {
    plot->ShowValues = false;
    Press(inside);
    Move(inside);
    EXPECT_FALSE(plot->ReadoutShown());
    Release(inside);

    plot->ShowValues = true;
    plot->SetDataMatrix(nullptr);
    Press(inside);
    Move(inside);
    EXPECT_FALSE(plot->ReadoutShown());
    EXPECT_EQ(plot->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ReadoutInk(), 0);
}

TEST_F(MousePlot, ClicksAndDoubleClicksAreReported) {
    int clicks = 0, doubleClicks = 0;
    QObject::connect(plot.get(), &TCustomGraphic::onClick, [&] { ++clicks; });
    QObject::connect(plot.get(), &TCustomGraphic::onDblClick, [&] { ++doubleClicks; });
    Press(inside);
    Release(inside);
    EXPECT_EQ(clicks, 1);
    DoubleClick(inside);
    Release(inside);
    EXPECT_EQ(doubleClicks, 1);
    // Only the left button double-clicks or clicks.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Send(QEvent::MouseButtonPress, inside, button, button);
        Send(QEvent::MouseButtonRelease, inside, button, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, inside, button, button);
        Send(QEvent::MouseButtonRelease, inside, button, Qt::NoButton);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
}
