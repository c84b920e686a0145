// Renders every page after a run, at the design size and maximised, to PNG
// files in the build tree, to be looked at.
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <map>
#include <vector>

#include <QTest>
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/SchemePictures.h"
#include "plot/VelaGraphic.h"

#include "tests/window/WindowFixture.h"

namespace {

// Inside its border, a plot on the window's picture is the plot's own bitmap, pixel for pixel.
void ExpectShowsItsBitmap(const QImage& picture, QWidget& window, TVelaGraphic& plot) {
    // Both images are brought to one format, so that pixel() gives comparable values.
    const QImage bitmap = plot.CreateBitmap().convertToFormat(QImage::Format_RGB32);
    // The bitmap lies centred in the widget: a plot of 308 x 170 with a bitmap of 304 x 166 has a
    // border of 2 pixels on each side.
    const QPoint border((plot.width() - bitmap.width()) / 2, (plot.height() - bitmap.height()) / 2);
    // The picture is of the whole window, so the plot's corner is needed in window coordinates.
    const QPoint origin = plot.mapTo(&window, border);
    const QImage shown = picture.copy(QRect(origin, bitmap.size())).convertToFormat(QImage::Format_RGB32);
    // Differences are counted and checked once, so a wrong plot gives one failure with a total and
    // not one for each pixel.
    int differing = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) differing += shown.pixel(x, y) != bitmap.pixel(x, y);
    EXPECT_EQ(differing, 0) << "of " << bitmap.width() << " x " << bitmap.height() << " pixels";
}

}  // namespace

TEST_F(WindowTest, EveryPageRendersAfterARun) {
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    // Pages that are not in this map are only rendered and saved.
    const std::map<TWindowPage, std::vector<TVelaGraphic*>> plotsOfPage{
        {wpModeling, {window->Modeling.grDispersion, window->Modeling.grCriteria}},
        {wpTrajectories, {window->Trajectories.grObject, window->Trajectories.grMeasure}},
    };
    for (QSize size : {window->DesignSize(), QSize(1280, 800)}) {
        window->resize(size);
        QApplication::processEvents();
        // Counts through the page enumeration as integers, which relies on its values running
        // without gaps from wpSystem to wpReport.
        for (int page = wpSystem; page <= wpReport; ++page) {
            driver->ShowPage(TWindowPage(page));
            QApplication::processEvents();
            const QImage picture = window->grab().toImage();
            // Fails also if the window refuses the size, for instance because its minimum is
            // larger.
            EXPECT_EQ(picture.size(), size);
            // Looked up by the page the window reports as shown, not by the loop's counter, so the
            // plots compared are the visible ones.
            if (auto plots = plotsOfPage.find(driver->ShownPage()); plots != plotsOfPage.end())
                for (TVelaGraphic* plot : plots->second) ExpectShowsItsBitmap(picture, *window, *plot);
            const QString name = QString("window-page%1-%2x%3.png").arg(page).arg(size.width()).arg(size.height());
            EXPECT_TRUE(picture.save(name));
        }
    }
}

TEST_F(WindowTest, PickListRendersNumberedItems) {
    driver->ShowPage(wpStructure);
    window->Structure.edH->addItem("s");
    window->Structure.edH->addItem("s * Q + 1");
    window->Structure.edH->MakePickList();
    window->Structure.edH->setCurrentIndex(1);
    window->Structure.edH->showPopup();
    QApplication::processEvents();
    // The open list is a window of its own and would be missing from a grab of the group box, so
    // it is grabbed through its view.
    QAbstractItemView* list = window->Structure.edH->view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(list->grab().save("window-picklist-open.png"));
    // Closed again before the second picture, which shows the field with the item at index 1
    // chosen.
    window->Structure.edH->hidePopup();
    QApplication::processEvents();
    EXPECT_TRUE(window->Structure.gbCorrector->grab().save("window-picklist-closed.png"));
}

TEST_F(WindowTest, LongTablesRenderWithTheirScrollBars) {
    driver->TypeFormula(fiObject, "0.5 * X + V");
    // The results table has a row per step, so 100 steps make it much longer than its view.
    driver->SetSteps("100");
    driver->SetRealizations("100");
    // Each cell gets 20 equal letters, from a in cell (0, 1) to i in cell (0, 9), so a cell shown
    // in the wrong place can be told by its letter.
    for (int i = 0; i < 9; ++i) driver->TypeConstantCell(0, i + 1, std::string(20, char('a' + i)));
    driver->Run();
    ASSERT_TRUE(driver->Results().Complete());
    driver->ShowPage(wpModeling);
    window->Modeling.dgResults->scrollToBottom();
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save("window-long-results.png"));
    driver->ShowPage(wpSystem);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save("window-long-constants.png"));
}

TEST_F(WindowTest, BlockDiagramRendersEnlarged) {
    // Drawn at its screen size, then every pixel enlarged, as a user sees it up close.
    constexpr int scale = 3;
    QImage picture(window->System.imSheme->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the render below does not paint the widget's
    // background.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // DrawChildren alone leaves out the window background that the default flags would add, so
    // white stays wherever the diagram draws nothing.
    window->System.imSheme->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    // The painter must let go of the image before it is scaled and saved.
    painter.end();
    // Fast transformation does not smooth: each pixel becomes a plain block of 3 x 3.
    EXPECT_TRUE(picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save("window-block-diagram.png"));
}

TEST_F(WindowTest, CountFieldsShowTheirLargestValuesWhole) {
    driver->ShowPage(wpModeling);
    // Moves the counter to its upper limit, so that the field has to show its largest value.
    window->Modeling.udIteration->SetPosition(window->Modeling.udIteration->Maximum());
    QApplication::processEvents();
    EXPECT_TRUE(window->Modeling.gbFilterOptions->grab().save("window-largest-iterations.png"));
    QStyleOptionFrame frame;
    frame.initFrom(window->Modeling.edIteration);
    const QRect textRoom = window->Modeling.edIteration->style()->subElementRect(QStyle::SE_LineEditContents, &frame,
                                                                                 window->Modeling.edIteration);
    EXPECT_LE(window->Modeling.edIteration->fontMetrics().horizontalAdvance(driver->RealizationsText()),
              textRoom.width());
}
