// The window's size rules.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>

#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/SchemePictures.h"
#include "plot/VelaGraphic.h"
#include "tests/window/WindowFixture.h"

namespace {

// The layout rules, one row per control and property, with the values worked
// out by hand for a page control of 632 x 415 (the design size), 892 x 535 and
// 1272 x 735.
struct TLayoutRow {
    // Printed when the row fails, so it has to name the control and its formula; the formula
    // itself is not evaluated.
    const char* Rule;
    // Takes the window as an argument because the lambdas in the table capture nothing; that is
    // what lets them convert to plain function pointers in a constant array.
    int (*Read)(const TfmMain&);
    // Expected pixels, one column per page size, chosen by pointer to member in ExpectLayout. For
    // "W - 302" they are 632 - 302 = 330, 892 - 302 = 590 and 1272 - 302 = 970. The "div 2" rows
    // drop the half: (616 - 513) / 2 is 51. A changed rule needs all three values worked out
    // again.
    int AtDesignSize, At892x535, At1272x735;
};

// clang-format off
const TLayoutRow kLayoutRows[] = {
    {"pgMain width", [](const TfmMain& w) { return w.pgMain->width(); }, 632, 892, 1272},
    {"pgMain height", [](const TfmMain& w) { return w.pgMain->height(); }, 415, 535, 735},
    {"gbSystemOptions left = W - 302", [](const TfmMain& w) { return w.System.gbSystemOptions->x(); }, 330, 590, 970},
    {"gbSystemOptions keeps its width", [](const TfmMain& w) { return w.System.gbSystemOptions->width(); }, 290, 290, 290},
    {"gbSystem width = W - 312", [](const TfmMain& w) { return w.System.gbSystem->width(); }, 320, 580, 960},
    {"edObject width = gbSystem - 70", [](const TfmMain& w) { return w.System.edObject->width(); }, 250, 510, 890},
    {"edMeasure width = gbSystem - 70", [](const TfmMain& w) { return w.System.edMeasure->width(); }, 250, 510, 890},
    {"udSteps left = gbSystem - 25", [](const TfmMain& w) { return w.System.udSteps->x(); }, 295, 555, 935},
    {"edSteps width = gbSystem - 225", [](const TfmMain& w) { return w.System.edSteps->width(); }, 95, 355, 735},
    {"gbSheme width = W - 16", [](const TfmMain& w) { return w.System.gbSheme->width(); }, 616, 876, 1256},
    {"gbSheme height = H - 207", [](const TfmMain& w) { return w.System.gbSheme->height(); }, 208, 328, 528},
    {"imSheme left = (gbSheme - 513) div 2", [](const TfmMain& w) { return w.System.imSheme->x(); }, 51, 181, 371},
    {"imSheme top = (gbSheme - 113) div 2", [](const TfmMain& w) { return w.System.imSheme->y(); }, 47, 107, 207},
    {"gbPredictor width = W - 16", [](const TfmMain& w) { return w.Structure.gbPredictor->width(); }, 616, 876, 1256},
    {"gbCorrector width = W - 16", [](const TfmMain& w) { return w.Structure.gbCorrector->width(); }, 616, 876, 1256},
    {"gbCorrector height = H - 183", [](const TfmMain& w) { return w.Structure.gbCorrector->height(); }, 232, 352, 552},
    {"edTau width = gbPredictor - 20", [](const TfmMain& w) { return w.Structure.edTau->width(); }, 596, 856, 1236},
    {"edTheta width = gbPredictor - 20", [](const TfmMain& w) { return w.Structure.edTheta->width(); }, 596, 856, 1236},
    {"edH width = gbCorrector - 20", [](const TfmMain& w) { return w.Structure.edH->width(); }, 596, 856, 1236},
    {"edF width = gbCorrector - 20", [](const TfmMain& w) { return w.Structure.edF->width(); }, 596, 856, 1236},
    {"edG width = gbCorrector - 20", [](const TfmMain& w) { return w.Structure.edG->width(); }, 596, 856, 1236},
    // The bound's switch takes a row of the filter options: the results group starts 18 lower.
    {"gbResults height = H - 149", [](const TfmMain& w) { return w.Modeling.gbResults->height(); }, 266, 386, 586},
    {"dgResults height = gbResults - 128", [](const TfmMain& w) { return w.Modeling.dgResults->height(); }, 138, 258, 458},
    {"gbGraphics width = W - 304", [](const TfmMain& w) { return w.Modeling.gbGraphics->width(); }, 328, 588, 968},
    {"gbGraphics height = H - 43", [](const TfmMain& w) { return w.Modeling.gbGraphics->height(); }, 372, 492, 692},
    {"pnGraphics width = gbGraphics - 20", [](const TfmMain& w) { return w.Modeling.pnGraphics->width(); }, 308, 568, 948},
    {"pnGraphics height = gbGraphics - 29", [](const TfmMain& w) { return w.Modeling.pnGraphics->height(); }, 343, 463, 663},
    {"gbTraction width = W - 16", [](const TfmMain& w) { return w.Trajectories.gbTraction->width(); }, 616, 876, 1256},
    {"gbTraction height = H - 43", [](const TfmMain& w) { return w.Trajectories.gbTraction->height(); }, 372, 492, 692},
    {"trTrackNumber height = gbTraction - 25", [](const TfmMain& w) { return w.Trajectories.trTrackNumber->height(); }, 347, 467,
     667},
    {"pnTracks width = gbTraction - 146", [](const TfmMain& w) { return w.Trajectories.pnTracks->width(); }, 470, 730, 1110},
    {"pnTracks height = gbTraction - 29", [](const TfmMain& w) { return w.Trajectories.pnTracks->height(); }, 343, 463, 663},
    {"gbReport width = W - 16", [](const TfmMain& w) { return w.Report.gbReport->width(); }, 616, 876, 1256},
    {"gbReport height = H - 43", [](const TfmMain& w) { return w.Report.gbReport->height(); }, 372, 492, 692},
    {"btReport top = gbReport - 34", [](const TfmMain& w) { return w.Report.btReport->y(); }, 338, 458, 658},
    {"pnReport width = gbReport - 20", [](const TfmMain& w) { return w.Report.pnReport->width(); }, 596, 856, 1236},
    {"pnReport height = gbReport - 63", [](const TfmMain& w) { return w.Report.pnReport->height(); }, 309, 429, 629},
};
// clang-format on

class ResizeTest : public WindowTest {
protected:
    // Processes the pending events before returning, so that the geometry the callers read next is
    // the settled one.
    void ResizeTo(int width, int height) {
        window->resize(width, height);
        QApplication::processEvents();
    }

    // The window size whose page control is W x H.
    void ResizePageTo(int W, int H) {
        // The rules are stated for the page control, but only the window can be resized, so the
        // present difference between the two is added. If the window is 8 wider than the page
        // control, asking for 892 resizes the window to 900. This relies on the difference staying
        // the same at every size.
        ResizeTo(W + window->width() - window->pgMain->width(), H + window->height() - window->pgMain->height());
    }

    // Every row of the layout rules at one of the three sizes.
    void ExpectLayout(int TLayoutRow::*column) {
        // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run lists every
        // broken rule.
        for (const TLayoutRow& row : kLayoutRows) EXPECT_EQ(row.Read(*window), row.*column) << row.Rule;
    }
};

}  // namespace

TEST_F(ResizeTest, TooSmallSnapsBackToTheLeastSize) {
    // The design size doubles as the minimum size, and Qt enlarges any smaller request to the
    // minimum.
    const QSize least = window->DesignSize();
    EXPECT_EQ(window->minimumSize(), least);
    ResizeTo(500, 300);
    EXPECT_EQ(window->size(), least);
    ExpectLayout(&TLayoutRow::AtDesignSize);
    // Width and height are limited separately: 900 is kept, while 300 is raised to the least
    // height.
    ResizeTo(900, 300);
    EXPECT_EQ(window->size(), QSize(900, least.height()));
    // Growing again from the limited window shows that the layout follows the size the window
    // really got, not the one asked for.
    ResizePageTo(892, 535);
    ExpectLayout(&TLayoutRow::At892x535);
}

TEST_F(ResizeTest, DesignSizePutsThePagesAndPlotsAtTheirDesignPlaces) {
    // The page control of a 640 x 480 window with the design's frame, caption and menu.
    EXPECT_EQ(window->pgMain->size(), QSize(632, 415));
    // No resize comes before these checks: they look at the window just as the fixture leaves it.
    // The expected numbers are those of the design size column.
    EXPECT_EQ(window->System.gbSystemOptions->x(), 330);
    EXPECT_EQ(window->System.gbSheme->size(), QSize(616, 208));
    EXPECT_EQ(window->Modeling.gbGraphics->size(), QSize(328, 372));
    // The plots are measured only after their page is shown and the events are processed, since Qt
    // holds back a hidden widget's resize events until it is shown.
    driver->ShowPage(wpModeling);
    QApplication::processEvents();
    // The accuracy plots as tirlan-batch paints them for its reports.
    EXPECT_EQ(window->Modeling.grDispersion->size(), QSize(308, 170));
    EXPECT_EQ(window->Modeling.grCriteria->size(), QSize(308, 170));
}

TEST_F(ResizeTest, MaximisingWidensFieldsPlotsAndTheViewer) {
    // Taken before the window grows; otherwise the two "greater than" checks below would compare a
    // size with itself.
    const int narrowField = window->System.edObject->width();
    const int narrowPlots = window->Modeling.pnGraphics->width();
    ResizePageTo(1272, 735);
    ExpectLayout(&TLayoutRow::At1272x735);
    EXPECT_GT(window->System.edObject->width(), narrowField);
    EXPECT_GT(window->Modeling.pnGraphics->width(), narrowPlots);
    // The upper accuracy plot takes half the panel, the measurement plot keeps its height.
    driver->ShowPage(wpModeling);
    QApplication::processEvents();
    // Integer division comes first: with the panel 663 high, 663 / 2 is 331 and the plot gets 330.
    // At the design size, 343 / 2 - 1 gives the 170 that the test above expects.
    EXPECT_EQ(window->Modeling.grDispersion->height(), window->Modeling.pnGraphics->height() / 2 - 1);
    driver->ShowPage(wpTrajectories);
    QApplication::processEvents();
    EXPECT_EQ(window->Trajectories.grMeasure->height(), 170);
    // Going back to the design size must restore the first column exactly, so the halving in the
    // centring rules may not leave a pixel behind: 371 has to return to 51.
    ResizePageTo(632, 415);
    ExpectLayout(&TLayoutRow::AtDesignSize);
}
