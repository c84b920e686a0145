// Part of TfmMain: the window's size rules. Never below the design size, and
// the controls that follow the size of the page control, in this order.
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>

#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/MainWindow.h"
#include "app/window/SchemePictures.h"

namespace {

void SetLeft(QWidget* control, int left) { control->move(left, control->y()); }
void SetTop(QWidget* control, int top) { control->move(control->x(), top); }
void SetWidth(QWidget* control, int width) { control->resize(width, control->height()); }
void SetHeight(QWidget* control, int height) { control->resize(control->width(), height); }

}  // namespace

void TfmMain::FormResize() {
    const QSize least = DesignSize();
    if (width() < least.width() || height() < least.height()) {
        // A window manager may ignore the least size; the snapped size arrives
        // as a resize of its own and runs the rules.
        resize(size().expandedTo(least));
        return;
    }
    const int W = pgMain->width();
    const int H = pgMain->height();

    SetLeft(gbSystemOptions, W - 302);
    SetWidth(gbSystem, W - 312);
    SetWidth(edObject, gbSystem->width() - 70);
    SetWidth(edMeasure, gbSystem->width() - 70);
    SetLeft(udSteps, gbSystem->width() - 25);
    SetWidth(edSteps, gbSystem->width() - 225);
    gbSheme->resize(W - 16, H - 207);
    imSheme->move((gbSheme->width() - imSheme->width()) / 2, (gbSheme->height() - imSheme->height()) / 2);

    SetWidth(gbPredictor, W - 16);
    gbCorrector->resize(W - 16, H - 183);
    for (TFormulaField* field : {edTau, edTheta}) SetWidth(field, gbPredictor->width() - 20);
    for (TFormulaField* field : {edH, edF, edG}) SetWidth(field, gbCorrector->width() - 20);

    SetHeight(gbResults, H - 149);
    SetHeight(dgResults, gbResults->height() - 128);
    gbGraphics->resize(W - 304, H - 43);
    pnGraphics->resize(gbGraphics->width() - 20, gbGraphics->height() - 29);
    const int upperHeight = pnGraphics->height() / 2 - 1;
    spGraphics->setSizes({upperHeight, pnGraphics->height() - upperHeight - spGraphics->handleWidth()});

    gbTraction->resize(W - 16, H - 43);
    SetHeight(trTrackNumber, gbTraction->height() - 25);
    pnTracks->resize(gbTraction->width() - 146, gbTraction->height() - 29);

    gbReport->resize(W - 16, H - 43);
    SetTop(btReport, gbReport->height() - 34);
    pnReport->resize(gbReport->width() - 20, gbReport->height() - 63);
}
