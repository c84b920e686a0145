// Both tables scroll by whole rows: wherever they are scrolled to, by the bar,
// the wheel or the keys, the first row shown starts at the top and no row
// shows cut at the bottom.
#include <QHeaderView>
#include <QLineEdit>
#include <QWheelEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "tests/window/WindowFixture.h"

namespace {

class GridScrollTest : public WindowTest {
protected:
    // Twenty constants and a finished run of 100 steps give both tables more rows than fit, which
    // the scroll range check below depends on.
    void SetUp() override {
        WindowTest::SetUp();
        driver->TypeFormula(fiObject, "0.5 * X + V");
        driver->SetSteps("100");
        driver->SetRealizations("100");
        for (int i = 0; i < 20; ++i) driver->TypeConstantCell(0, i + 1, "c" + std::to_string(i));
        driver->Run();
        ASSERT_TRUE(driver->Results().Complete());
    }

    // The picture the viewport shows, checked row by row: the first row at
    // the very top, and below the last whole row nothing but the background.
    void ExpectWholeRows(TDrawGrid* grid, const QString& where) {
        // Lets pending layout and scroll events take effect first, so that the positions and the
        // picture belong to the same state.
        QApplication::processEvents();
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        // rowAt gives -1 when no row lies at the top edge, hence the fatal check before the row is
        // used.
        const int top = grid->rowAt(0);
        ASSERT_GE(top, 0) << where.toStdString();
        EXPECT_EQ(grid->rowViewportPosition(top), 0) << where.toStdString() << ": the first row cut at the top";
        const QImage shown = grid->viewport()->grab().toImage();
        const int whole = grid->WholeRowsHeight();
        // Together the two checks ask for as many whole rows as fit. With rows of 20 and a
        // viewport of 210, a height of 200 passes, being above 210 - 20 = 190, while 180 would
        // leave room for another row and fails.
        EXPECT_EQ(whole % rowHeight, 0);
        EXPECT_GT(whole, grid->viewport()->height() - rowHeight);
        // The bottom right corner is the sample of the background; a pixel below the whole rows
        // that differs from it counts as part of a cut row.
        const QRgb background = shown.pixel(shown.width() - 1, shown.height() - 1);
        for (int y = whole; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != background) {
                    // One report is enough: going on would add a failure for each remaining pixel
                    // of the row.
                    ADD_FAILURE() << where.toStdString() << ": a cut row drawn at " << x << ", " << y;
                    return;
                }
    }

    void ExpectWholeRowsEverywhere(TDrawGrid* grid, TWindowPage page, const char* name) {
        driver->ShowPage(page);
        QApplication::processEvents();
        QScrollBar* bar = grid->verticalScrollBar();
        // A shorter range would leave the stops below with too few positions between the two ends.
        ASSERT_GT(bar->maximum(), 2) << name;
        ASSERT_NE(grid->viewport()->height() % grid->verticalHeader()->defaultSectionSize(), 0)
            << name << ": a viewport of whole rows would show nothing";
        for (const int value : {0, 1, bar->maximum() / 2, bar->maximum() - 1, bar->maximum()}) {
            bar->setValue(value);
            ExpectWholeRows(grid, QString("%1 at %2").arg(name).arg(value));
        }
        grid->scrollToBottom();
        ExpectWholeRows(grid, QString("%1 scrolled to the bottom").arg(name));
        // The position of the last row plus one row height is its bottom edge; row 0 can supply
        // the height because the rows are equally high.
        EXPECT_EQ(grid->rowViewportPosition(grid->model()->rowCount() - 1) + grid->rowHeight(0),
                  grid->WholeRowsHeight())
            << name << ": the last row ends where the whole rows end";
        // Starting from the middle leaves the wheel room to move.
        bar->setValue(bar->maximum() / 2);
        const QPointF inside(20, 20);
        // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which
        // scrolls down.
        QWheelEvent wheel(inside, grid->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
        ExpectWholeRows(grid, QString("%1 after the wheel").arg(name));
        grid->setFocus();
        grid->setCurrentIndex(grid->CellIndex(grid->FixedCols(), 1));
        // Twelve steps down from row 1 lead towards row 13, so the table has to scroll by itself
        // once the current row passes the lower edge.
        for (int i = 0; i < 12; ++i) QTest::keyClick(grid, Qt::Key_Down);
        ExpectWholeRows(grid, QString("%1 after the arrow key").arg(name));
        QTest::keyClick(grid, Qt::Key_PageDown);
        ExpectWholeRows(grid, QString("%1 after Page Down").arg(name));
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QString("window-%1-scrolled.png").arg(name)));
    }
};

TEST_F(GridScrollTest, ResultsTableShowsOnlyWholeRows) {
    ExpectWholeRowsEverywhere(window->Modeling.dgResults, wpModeling, "results");
}

TEST_F(GridScrollTest, ConstantsTableShowsOnlyWholeRows) {
    ExpectWholeRowsEverywhere(window->System.dgConst, wpSystem, "constants");
}

}  // namespace

namespace {

// A new run, or anything else that replaces the results, shows the table from
// its first rows; before, it kept the rows scrolled to and hid the first ones.
TEST_F(GridScrollTest, NewResultsShowTheirFirstRows) {
    TDrawGrid* grid = window->Modeling.dgResults;
    driver->ShowPage(wpModeling);
    QApplication::processEvents();
    for (const char* what : {"a new run", "a click on the steps spinner"}) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        ASSERT_GT(grid->rowAt(0), 1);
        if (std::string(what) == "a new run")
            driver->Run();
        else
            window->udStepsClick();
        QApplication::processEvents();
        EXPECT_EQ(grid->rowAt(0), 0) << what;
    }
}

}  // namespace
