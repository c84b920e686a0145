// Part of TfmMain: the page "Траектории" (TTrajectoryPage) with its controls at
// their design places: the track bar, the legend with the filters' switches and
// the two trajectory plots.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>

#include "app/study/OptimalTexts.h"
#include "app/window/ColorShape.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "app/window/TrackBar.h"
#include "app/window/WidgetText.h"
#include "plot/VelaGraphic.h"

using namespace WindowText;

// Each control that reports a change is given its starting state before its signal is connected,
// so building the page does not run trTrackNumberChange.
void TfmMain::CreateTrajectoryPage() {
    Trajectories.tsTraction = NewPage(pgMain, kPageTrajectories);

    Trajectories.gbTraction = NewGroupBox(Trajectories.tsTraction, kGroupTrajectories, 4, 0, 616, 372);
    Trajectories.trTrackNumber = new TTrackBar(Trajectories.gbTraction);
    Trajectories.trTrackNumber->setGeometry(6, 14, 31, 347);
    // One position only, 0, until there are realizations to choose from. The value is used
    // directly as a column index into the run's matrices, so the range must never exceed their
    // columns.
    Trajectories.trTrackNumber->setRange(0, 0);
    Trajectories.trTrackNumber->setPageStep(1);
    Trajectories.trTrackNumber->setTickInterval(10);
    Trajectories.trTrackNumber->setTickPosition(QSlider::TicksBothSides);
    // Realization 0 at the top.
    Trajectories.trTrackNumber->setInvertedAppearance(true);
    // Goes with the inverted appearance: without it the Up key would raise the value and so move
    // the handle down.
    Trajectories.trTrackNumber->setInvertedControls(true);
    connect(Trajectories.trTrackNumber, &QSlider::valueChanged, this, &TfmMain::trTrackNumberChange);

    Trajectories.lbGObject = NewLabel(Trajectories.gbTraction, kTrajectoryLabel, 40, 24);
    Trajectories.shGObject = new TColorShape(Trajectories.gbTraction, {112, 24, 14, 15});
    Trajectories.lbGEstimate = NewLabel(Trajectories.gbTraction, kEstimateLabel, 40, 42);
    Trajectories.shGEstimate = new TColorShape(Trajectories.gbTraction, {112, 42, 14, 15});
    // Rows are 18 pixels apart, except for 20 between the third and the fourth. A larger
    // kChoiceCount needs more entries here, since missing ones become 0 and put their buttons at
    // the top of the box.
    const int tops[kChoiceCount] = {60, 78, 96, 116, 134, 152};
    for (int choice = 0; choice < kChoiceCount; ++choice) {
        // The optimal choice is not one of the filters, so FilterName has no say in its caption.
        const std::string& name = choice == kOptimalChoice ? OptimalTexts().Name : FilterName(choice);
        Trajectories.FTrackButtons[choice] =
            NewRadioButton(Trajectories.gbTraction, Cp1251Text(name), {44, tops[choice], 66, 17});
    }
    // The buttons share one parent, so Qt keeps exactly one of them checked from here on.
    Trajectories.FTrackButtons[0]->setChecked(true);
    for (QRadioButton* button : Trajectories.FTrackButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the choice toggles two buttons, the old one off and the new one on;
            // reacting only to the latter redraws the view once.
            if (on) trTrackNumberChange();
        });
    Trajectories.lbGPipe = NewLabel(Trajectories.gbTraction, kPipeLabel, 40, 174);
    Trajectories.shGPipe = new TColorShape(Trajectories.gbTraction, {112, 174, 14, 15});
    Trajectories.lbGMeasure = NewLabel(Trajectories.gbTraction, kMeasurementsLabel, 40, 192);
    Trajectories.shGMeasure = new TColorShape(Trajectories.gbTraction, {112, 192, 14, 15});
    Trajectories.stLegend = new QLabel(Utf8Text(kLegendNote), Trajectories.gbTraction);
    Trajectories.stLegend->setTextFormat(Qt::PlainText);
    Trajectories.stLegend->setWordWrap(true);
    Trajectories.stLegend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Trajectories.stLegend->setGeometry(40, 218, 89, 57);

    Trajectories.pnTracks = new QWidget(Trajectories.gbTraction);
    Trajectories.pnTracks->setGeometry(136, 18, 470, 343);
    // Fills in grObject, the upper plot, and grMeasure, the lower one; trTrackNumberChange draws
    // into both.
    Trajectories.spTracks = NewPlotPanel(Trajectories.pnTracks, Trajectories.grObject, Trajectories.grMeasure);
    // The measurement plot keeps its height; the trajectory plot takes the rest.
    Trajectories.spTracks->setStretchFactor(0, 1);
    Trajectories.spTracks->setStretchFactor(1, 0);
    // The panel is 343 high, so the upper plot gets 343 - 170 - 3 = 170 and both plots start
    // equally tall.
    Trajectories.spTracks->setSizes({343 - kPlotHeight - kSplitterWidth, kPlotHeight});
}
