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

class ResizeTest : public WindowTest {
protected:
    void ResizeTo(int width, int height) {
        window->resize(width, height);
        QApplication::processEvents();
    }

    // Every rule, checked against the page control's size.
    void ExpectRulesHold() {
        TfmMain& w = *window;
        const int W = w.pgMain->width();
        const int H = w.pgMain->height();
        EXPECT_EQ(w.gbSystemOptions->x(), W - 302);
        EXPECT_EQ(w.gbSystemOptions->width(), 290);
        EXPECT_EQ(w.gbSystem->width(), W - 312);
        EXPECT_EQ(w.edObject->width(), w.gbSystem->width() - 70);
        EXPECT_EQ(w.edMeasure->width(), w.gbSystem->width() - 70);
        EXPECT_EQ(w.udSteps->x(), w.gbSystem->width() - 25);
        EXPECT_EQ(w.edSteps->width(), w.gbSystem->width() - 225);
        EXPECT_EQ(w.gbSheme->size(), QSize(W - 16, H - 207));
        EXPECT_EQ(w.imSheme->pos(), QPoint((w.gbSheme->width() - 513) / 2, (w.gbSheme->height() - 113) / 2));
        EXPECT_EQ(w.gbPredictor->width(), W - 16);
        EXPECT_EQ(w.gbCorrector->size(), QSize(W - 16, H - 183));
        for (TFormulaField* field : {w.edTau, w.edTheta}) EXPECT_EQ(field->width(), w.gbPredictor->width() - 20);
        for (TFormulaField* field : {w.edH, w.edF, w.edG}) EXPECT_EQ(field->width(), w.gbCorrector->width() - 20);
        EXPECT_EQ(w.gbResults->height(), H - 131);
        EXPECT_EQ(w.dgResults->height(), w.gbResults->height() - 128);
        EXPECT_EQ(w.gbGraphics->size(), QSize(W - 304, H - 43));
        EXPECT_EQ(w.pnGraphics->size(), QSize(w.gbGraphics->width() - 20, w.gbGraphics->height() - 29));
        EXPECT_EQ(w.gbTraction->size(), QSize(W - 16, H - 43));
        EXPECT_EQ(w.trTrackNumber->height(), w.gbTraction->height() - 25);
        EXPECT_EQ(w.pnTracks->size(), QSize(w.gbTraction->width() - 146, w.gbTraction->height() - 29));
        EXPECT_EQ(w.gbReport->size(), QSize(W - 16, H - 43));
        EXPECT_EQ(w.btReport->y(), w.gbReport->height() - 34);
        EXPECT_EQ(w.pnReport->size(), QSize(w.gbReport->width() - 20, w.gbReport->height() - 63));
    }
};

}  // namespace

TEST_F(ResizeTest, TooSmallSnapsBackToTheLeastSize) {
    const QSize least = window->DesignSize();
    EXPECT_EQ(window->minimumSize(), least);
    ResizeTo(500, 300);
    EXPECT_EQ(window->size(), least);
    ExpectRulesHold();
    ResizeTo(900, 300);
    EXPECT_EQ(window->size(), QSize(900, least.height()));
    ExpectRulesHold();
}

TEST_F(ResizeTest, DesignSizePutsThePagesAndPlotsAtTheirDesignPlaces) {
    // The page control of a 640 x 480 window with the design's frame, caption and menu.
    EXPECT_EQ(window->pgMain->size(), QSize(632, 415));
    EXPECT_EQ(window->gbSystemOptions->x(), 330);
    EXPECT_EQ(window->gbSheme->size(), QSize(616, 208));
    EXPECT_EQ(window->gbGraphics->size(), QSize(328, 372));
    window->pgMain->setCurrentWidget(window->tsModeling);
    QApplication::processEvents();
    // The accuracy plots as tirlan-batch paints them for its reports.
    EXPECT_EQ(window->grDispersion->size(), QSize(308, 170));
    EXPECT_EQ(window->grCriteria->size(), QSize(308, 170));
}

TEST_F(ResizeTest, MaximisingWidensFieldsPlotsAndTheViewer) {
    const int narrowField = window->edObject->width();
    const int narrowPlots = window->pnGraphics->width();
    ResizeTo(1280, 800);
    ExpectRulesHold();
    EXPECT_GT(window->edObject->width(), narrowField);
    EXPECT_GT(window->pnGraphics->width(), narrowPlots);
    // The upper accuracy plot takes half the panel, the measurement plot keeps its height.
    window->pgMain->setCurrentWidget(window->tsModeling);
    QApplication::processEvents();
    EXPECT_EQ(window->grDispersion->height(), window->pnGraphics->height() / 2 - 1);
    window->pgMain->setCurrentWidget(window->tsTraction);
    QApplication::processEvents();
    EXPECT_EQ(window->grMeasure->height(), 170);
    ResizeTo(640, 480);
    ExpectRulesHold();
}
