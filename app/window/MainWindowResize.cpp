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

// Works from the outside in: W and H of the page control size the group boxes, then the controls
// inside are sized from their box's new width or height. A box must therefore be resized before
// its children, or they follow the previous size.
void TfmMain::FormResize() {
    const QSize least = DesignSize();
    // One short dimension is enough to snap. expandedTo raises that one and keeps the other.
    if (width() < least.width() || height() < least.height()) {
        // A window manager may ignore the least size; the snapped size arrives
        // as a resize of its own and runs the rules.
        resize(size().expandedTo(least));
        return;
    }
    const int W = pgMain->width();
    const int H = pgMain->height();

    SetLeft(System.gbSystemOptions, W - 302);
    SetWidth(System.gbSystem, W - 312);
    SetWidth(System.edObject, System.gbSystem->width() - 70);
    SetWidth(System.edMeasure, System.gbSystem->width() - 70);
    SetLeft(System.udSteps, System.gbSystem->width() - 25);
    SetWidth(System.edSteps, System.gbSystem->width() - 225);
    System.gbSheme->resize(W - 16, H - 207);
    // Centres the picture in the box just resized. A picture larger than the box gets a negative
    // offset and is cut evenly on both sides.
    System.imSheme->move((System.gbSheme->width() - System.imSheme->width()) / 2,
                         (System.gbSheme->height() - System.imSheme->height()) / 2);

    SetWidth(Structure.gbPredictor, W - 16);
    Structure.gbCorrector->resize(W - 16, H - 183);
    // The fields start 10 pixels in, so taking off 20 leaves the same margin on the right.
    for (TFormulaField* field : {Structure.edTau, Structure.edTheta})
        SetWidth(field, Structure.gbPredictor->width() - 20);
    for (TFormulaField* field : {Structure.edH, Structure.edF, Structure.edG})
        SetWidth(field, Structure.gbCorrector->width() - 20);

    SetHeight(Modeling.gbResults, H - 149);
    PlaceResultsTable();
    Modeling.gbGraphics->resize(W - 304, H - 43);
    Modeling.pnGraphics->resize(Modeling.gbGraphics->width() - 20, Modeling.gbGraphics->height() - 29);
    // The two heights and the handle add up to the panel. With H at 415 the panel is 343 high, the
    // upper plot gets 170, and the lower takes what is left, odd pixel included. Setting them on
    // each pass puts the split back near the middle, wherever the user had dragged it.
    const int upperHeight = Modeling.pnGraphics->height() / 2 - 1;
    const int lowerHeight = Modeling.pnGraphics->height() - upperHeight - Modeling.spGraphics->handleWidth();
    Modeling.spGraphics->setSizes({upperHeight, lowerHeight});

    Trajectories.gbTraction->resize(W - 16, H - 43);
    SetHeight(Trajectories.trTrackNumber, Trajectories.gbTraction->height() - 25);
    Trajectories.pnTracks->resize(Trajectories.gbTraction->width() - 146, Trajectories.gbTraction->height() - 29);

    Report.gbReport->resize(W - 16, H - 43);
    // Keeps the button at a fixed distance from the bottom: a box 372 high puts it at 338, its
    // design place.
    SetTop(Report.btReport, Report.gbReport->height() - 34);
    Report.pnReport->resize(Report.gbReport->width() - 20, Report.gbReport->height() - 63);
}
