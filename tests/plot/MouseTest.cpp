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
    // The widget is shown and its pending events are handled first, so that a late paint does not
    // fall between a test's steps and remove the read-out.
    void SetUp() override {
        Plot->SetDataMatrix(Data.get());
        Plot->show();
        QCoreApplication::processEvents();
    }
    // The plot was given a plain pointer while Data stays owned by the fixture, so the plot is
    // detached before either is destroyed.
    void TearDown() override { Plot->SetDataMatrix(nullptr); }

    // As in Qt, held is the state after the event: a press includes its own button and a release
    // does not. sendEvent delivers at once, so the plot's state can be checked right after the
    // call.
    void Send(QEvent::Type type, QPoint client, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF local = client + QPoint(2, 2);
        QMouseEvent event(type, local, Plot->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(Plot.get(), &event);
    }
    void Press(QPoint client) { Send(QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton); }
    void DoubleClick(QPoint client) { Send(QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton); }
    void Release(QPoint client) { Send(QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton); }
    // Reports no held button even between Press and Release. The plot must therefore remember the
    // press it saw and cannot take tracking from the move event.
    void Move(QPoint client) { Send(QEvent::MouseMove, client, Qt::NoButton, Qt::NoButton); }

    // Dark pixels on the title line left of the title: the read-out text.
    int ReadoutInk() {
        // Rows 4 to 19 and columns 62 to 199 of the widget are scanned, and a pixel counts when
        // its lightness is below half. The title ends near x = 288 and has to stay short enough
        // not to reach column 200.
        const QImage screen = Plot->grab().toImage();
        int ink = 0;
        for (int y = 4; y < 20; ++y)
            for (int x = 62; x < 200; ++x) ink += PixelAt(screen, x, y).lightness() < 128;
        return ink;
    }

    // The first row holds the abscissae and the second the curve. The one-letter title keeps the
    // read-out's columns free.
    std::unique_ptr<TMatrix> Data = MakeMatrix({{0, 1, 2}, {0, 1, 4}}, "Т");
    std::unique_ptr<TVelaGraphic> Plot = MakePlot(308, 170);
    const QPoint Inside{150, 80};
    // At x = 20 this is left of the plotting area, which starts at 60, but still within the
    // widget.
    const QPoint Outside{20, 80};
};

}  // namespace

TEST_F(MousePlot, HoldingTheLeftButtonInsideShowsCoordinatesAndCross) {
    // Zero before the press shows that neither grid nor title is counted as ink.
    EXPECT_EQ(ReadoutInk(), 0);
    Press(Inside);
    EXPECT_TRUE(Plot->Tracking());
    Move(Inside);
    EXPECT_TRUE(Plot->ReadoutShown());
    EXPECT_EQ(Plot->cursor().shape(), Qt::CrossCursor);
    const QImage shown = Plot->grab().toImage();
    SavePicture(shown, "readout");
    // The exact count depends on the font, so a loose lower bound is used.
    EXPECT_GT(ReadoutInk(), 20);

    // Outside the plotting area the text goes and the cursor is the default one.
    Move(Outside);
    EXPECT_FALSE(Plot->ReadoutShown());
    EXPECT_EQ(Plot->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ReadoutInk(), 0);

    // The button is still down, so coming back into the area brings the text back without a new
    // press.
    Move(Inside);
    EXPECT_TRUE(Plot->ReadoutShown());
    Release(Inside);
    EXPECT_FALSE(Plot->Tracking());
    Move(Inside);
    EXPECT_FALSE(Plot->ReadoutShown());
    EXPECT_EQ(ReadoutInk(), 0);
}

TEST_F(MousePlot, ARepaintRemovesTheReadout) {
    Press(Inside);
    Move(Inside);
    ASSERT_TRUE(Plot->ReadoutShown());
    // The read-out goes although the button is still held and the mouse has not moved.
    Plot->UpdateReal();
    EXPECT_FALSE(Plot->ReadoutShown());
    EXPECT_EQ(ReadoutInk(), 0);
}

TEST_F(MousePlot, SecondPressOfADoubleClickDoesNotTrack) {
    Press(Inside);
    Release(Inside);
    // Qt reports the second press of a double click as MouseButtonDblClick in place of
    // MouseButtonPress, so it takes a different route through the widget.
    DoubleClick(Inside);
    EXPECT_FALSE(Plot->Tracking());
    EXPECT_FALSE(Plot->DoubleClicked());
    Move(Inside);
    EXPECT_FALSE(Plot->ReadoutShown());
    Release(Inside);
    // The next single press tracks again.
    Press(Inside);
    EXPECT_TRUE(Plot->Tracking());
}

TEST_F(MousePlot, OnlyTheLeftButtonTracks) {
    Send(QEvent::MouseButtonPress, Inside, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(Plot->Tracking());
}

TEST_F(MousePlot, NoReadoutWithoutDataOrWhenSwitchedOff) {
    // The read-out needs both the switch and a matrix; the two halves of this test take away one
    // at a time.
    Plot->ShowValues = false;
    Press(Inside);
    Move(Inside);
    EXPECT_FALSE(Plot->ReadoutShown());
    Release(Inside);

    Plot->ShowValues = true;
    Plot->SetDataMatrix(nullptr);
    Press(Inside);
    Move(Inside);
    EXPECT_FALSE(Plot->ReadoutShown());
    EXPECT_EQ(Plot->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ReadoutInk(), 0);
}

TEST_F(MousePlot, ClicksAndDoubleClicksAreReported) {
    int clicks = 0, doubleClicks = 0;
    QObject::connect(Plot.get(), &TCustomGraphic::onClick, [&] { ++clicks; });
    QObject::connect(Plot.get(), &TCustomGraphic::onDblClick, [&] { ++doubleClicks; });
    Press(Inside);
    Release(Inside);
    EXPECT_EQ(clicks, 1);
    // The release that follows belongs to the double click and must not add a click, which the
    // final count of 1 confirms.
    DoubleClick(Inside);
    Release(Inside);
    EXPECT_EQ(doubleClicks, 1);
    // Only the left button double-clicks or clicks.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Send(QEvent::MouseButtonPress, Inside, button, button);
        Send(QEvent::MouseButtonRelease, Inside, button, Qt::NoButton);
        Send(QEvent::MouseButtonDblClick, Inside, button, button);
        Send(QEvent::MouseButtonRelease, Inside, button, Qt::NoButton);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
}
