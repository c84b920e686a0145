// Part of TfmMain: the pages that show results, "Моделирование", "Траектории"
// and "Отчет" (TModelingPage, TTrajectoryPage, TReportPage), with their
// controls at their design places.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/study/InputCheck.h"
#include "app/study/OptimalTexts.h"
#include "app/window/ColorShape.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "app/window/TrackBar.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

using namespace WindowText;

namespace {

// Builds the three result pages: the run's options with the table and plots, the trajectories with
// their slider and legend, and the frame for the report. Each Create method appends its tab to
// pgMain, so the order of the calls is the order of the tabs, and stores its widgets in the page's
// member while Qt parents own them. Both plot pages take their stacked pair from NewPlotPanel. One
// choice index ties together a filter's button, colour mark and result. The coordinates are the
// design ones; FormResize recomputes those that follow the window.
constexpr int kSplitterWidth = 3;
// Together with setChildrenCollapsible(false) this stops the handle from squeezing a plot out of
// sight.
constexpr int kLeastPlotHeight = 100;
// Given to the dispersion plot and to the measurement plot; in a panel 343 high the other plot
// gets 343 - 170 - 3 = 170 as well.
constexpr int kPlotHeight = 170;

// A panel without bevel holding two plots one above the other with a splitter between them.
QSplitter* NewPlotPanel(QWidget* panel, TVelaGraphic*& upper, TVelaGraphic*& lower) {
    // The layout makes the splitter fill the panel, so FormResize needs to size the panel only.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, panel);
    splitter->setHandleWidth(kSplitterWidth);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    upper = new TVelaGraphic(splitter);
    lower = new TVelaGraphic(splitter);
    // Adding the upper plot first makes it index 0 and the lower one index 1, the order on which
    // the callers' setSizes and setStretchFactor calls depend.
    for (TVelaGraphic* plot : {upper, lower}) {
        plot->setMinimumHeight(kLeastPlotHeight);
        splitter->addWidget(plot);
    }
    return splitter;
}

// Qt makes radio buttons with the same parent exclusive, so the group box passed as parent is also
// what forms the group.
QRadioButton* NewRadioButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(place);
    return button;
}

}  // namespace

void TfmMain::CreateModelingPage() {
    Modeling.tsModeling = new QWidget;
    pgMain->addTab(Modeling.tsModeling, Utf8Text(kPageModeling));

    // One row more than the five filters need: the bound's switch under the first.
    Modeling.gbFilterOptions = NewGroupBox(Modeling.tsModeling, kGroupFilterOptions, 4, 0, 282, 72);
    Modeling.lbIteration = NewLabel(Modeling.gbFilterOptions, kIterationLabel, 8, 24);
    Modeling.edIteration = NewEdit(Modeling.gbFilterOptions, "", kIterationHint, 76, 20, 38, 21);
    // These limits serve typed counts too: btModelingClick checks both the realizations field and
    // the validation field against this spinner's minimum and maximum.
    Modeling.udIteration = new TUpDown(Modeling.gbFilterOptions, Modeling.edIteration, kNormalLimits.IterationsMin,
                                       kNormalLimits.IterationsMax, 1000);
    Modeling.udIteration->setGeometry(114, 20, 16, 21);
    // At a power of ten the handler sets the increment for the coming decade: at 1000 it becomes
    // 1000 going up and 100 going down. The step is allowed there only if the increment already
    // had that value; at other positions allowChange is left alone.
    Modeling.udIteration->OnChangingEx = [this](bool& allowChange, int newValue, TUpDownDirection direction) {
        udIterationChangingEx(allowChange, newValue, direction);
    };
    Modeling.cbFixing = new QCheckBox(Utf8Text(kFixingCaption), Modeling.gbFilterOptions);
    Modeling.cbFixing->setGeometry(138, 22, 137, 19);
    Modeling.cbOptimal = new QCheckBox(Utf8Text(kOptimalCaption), Modeling.gbFilterOptions);
    Modeling.cbOptimal->setGeometry(8, 44, 267, 19);
    SetHint(Modeling.cbOptimal, kOptimalHint);

    Modeling.btModeling = new QPushButton(Utf8Text(kModelingCaption), Modeling.tsModeling);
    Modeling.btModeling->setGeometry(4, 78, 230, 25);
    Modeling.btModeling->setDefault(true);
    connect(Modeling.btModeling, &QPushButton::clicked, this, &TfmMain::btModelingClick);
    Modeling.btClear = new QPushButton(Utf8Text(kClearCaption), Modeling.tsModeling);
    Modeling.btClear->setGeometry(240, 78, 45, 25);
    connect(Modeling.btClear, &QPushButton::clicked, this, &TfmMain::btClearClick);

    Modeling.gbResults = NewGroupBox(Modeling.tsModeling, kGroupResults, 4, 106, 282, 266);
    // Rows are 17 apart: choice 0 starts at 17 and choice 5 at 17 + 17 * 5 = 102, ending at 119,
    // just above the table at 122. The optimal choice is not one of the filters, so its caption
    // comes from a constant of its own.
    for (int choice = 0; choice < kChoiceCount; ++choice) {
        const int top = 17 + 17 * choice;
        const char* caption = choice == kOptimalChoice ? kOptimalChoiceCaption : kFilterCaptions[choice];
        Modeling.FResultButtons[choice] = NewRadioButton(Modeling.gbResults, Utf8Text(caption), {10, top, 245, 17});
        Modeling.FResultShapes[choice] = new TColorShape(Modeling.gbResults, {260, top + 1, 14, 15});
    }
    // Checked before toggled is connected below, so no handler runs while the table does not exist
    // yet.
    Modeling.FResultButtons[0]->setChecked(true);
    // The longest captions fit the design width only set a little tighter.
    QFont tight = font();
    tight.setLetterSpacing(QFont::PercentageSpacing, 95);
    for (QRadioButton* button : Modeling.FResultButtons) button->setFont(tight);
    Modeling.dgResults = new TDrawGrid(Modeling.gbResults, 6, 9, 1, 39, 16, false);
    Modeling.dgResults->setGeometry(10, 122, 260, 138);
    SetHint(Modeling.dgResults, kResultsHint);
    // The cell's text is asked for at each drawing, so after a change of results or filter it is
    // enough to invalidate the table.
    Modeling.dgResults->OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& painter) {
        dgResultsDrawCell(col, row, rect, painter);
    };
    // A change of choice sends toggled twice, from the button going off and from the one going on;
    // the test of the flag leaves one repaint.
    for (QRadioButton* button : Modeling.FResultButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Modeling.dgResults->Invalidate();
        });

    Modeling.gbGraphics = NewGroupBox(Modeling.tsModeling, kGroupGraphics, 292, 0, 328, 372);
    Modeling.pnGraphics = new QWidget(Modeling.gbGraphics);
    Modeling.pnGraphics->setGeometry(10, 18, 308, 343);
    // Sets both plot pointers through its reference parameters, so the hints can only be given
    // after it.
    Modeling.spGraphics = NewPlotPanel(Modeling.pnGraphics, Modeling.grDispersion, Modeling.grCriteria);
    SetHint(Modeling.grDispersion, kDispersionHint);
    SetHint(Modeling.grCriteria, kCriteriaHint);
    Modeling.spGraphics->setSizes({kPlotHeight, 343 - kPlotHeight - kSplitterWidth});
    CreateValidationControls();
}

void TfmMain::CreateTrajectoryPage() {
    Trajectories.tsTraction = new QWidget;
    pgMain->addTab(Trajectories.tsTraction, Utf8Text(kPageTrajectories));

    Trajectories.gbTraction = NewGroupBox(Trajectories.tsTraction, kGroupTrajectories, 4, 0, 616, 372);
    Trajectories.trTrackNumber = new TTrackBar(Trajectories.gbTraction);
    Trajectories.trTrackNumber->setGeometry(6, 14, 31, 347);
    // Realization 0 is the only position until a run ends; RunModelling then sets the maximum to
    // the number of realizations less one, and ClearResults brings it back to 0.
    Trajectories.trTrackNumber->setRange(0, 0);
    Trajectories.trTrackNumber->setPageStep(1);
    // Holds until the first run: RunModelling replaces it by a fifteenth of the range, for example
    // 999 / 15 = 66 for 1000 realizations.
    Trajectories.trTrackNumber->setTickInterval(10);
    Trajectories.trTrackNumber->setTickPosition(QSlider::TicksBothSides);
    // Realization 0 at the top.
    Trajectories.trTrackNumber->setInvertedAppearance(true);
    // The inverted appearance turns only the picture round; this makes the keys and the wheel
    // follow it, so that Page Up moves towards realization 0.
    Trajectories.trTrackNumber->setInvertedControls(true);
    // Sent only when the value really changes. A new run that leaves the slider at 0 sends
    // nothing, which is why RunModelling calls trTrackNumberChange itself.
    connect(Trajectories.trTrackNumber, &QSlider::valueChanged, this, &TfmMain::trTrackNumberChange);

    Trajectories.lbGObject = NewLabel(Trajectories.gbTraction, kTrajectoryLabel, 40, 24);
    Trajectories.shGObject = new TColorShape(Trajectories.gbTraction, {112, 24, 14, 15});
    Trajectories.lbGEstimate = NewLabel(Trajectories.gbTraction, kEstimateLabel, 40, 42);
    Trajectories.shGEstimate = new TColorShape(Trajectories.gbTraction, {112, 42, 14, 15});
    // Rows are 18 apart except for 20 between choices 2 and 3, so the tops are listed and not
    // computed.
    const int tops[kChoiceCount] = {60, 78, 96, 116, 134, 152};
    for (int choice = 0; choice < kChoiceCount; ++choice) {
        // The names are in code page 1251, while QString::fromStdString expects UTF-8, hence the
        // conversion below.
        const std::string& name = choice == kOptimalChoice ? OptimalTexts().Name : FilterName(choice);
        Trajectories.FTrackButtons[choice] =
            NewRadioButton(Trajectories.gbTraction, QString::fromStdString(Cp1251ToUtf8(name)),
                           {44, tops[choice], 66, 17});
    }
    // Must stay before the connections: trTrackNumberChange would otherwise be called before the
    // plots are created further down.
    Trajectories.FTrackButtons[0]->setChecked(true);
    for (QRadioButton* button : Trajectories.FTrackButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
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
    Trajectories.spTracks = NewPlotPanel(Trajectories.pnTracks, Trajectories.grObject, Trajectories.grMeasure);
    // The measurement plot keeps its height; the trajectory plot takes the rest.
    Trajectories.spTracks->setStretchFactor(0, 1);
    // With factors 1 and 0, a panel that grows by 100 pixels gives all 100 to the trajectory plot.
    Trajectories.spTracks->setStretchFactor(1, 0);
    Trajectories.spTracks->setSizes({343 - kPlotHeight - kSplitterWidth, kPlotHeight});
}

void TfmMain::CreateReportPage() {
    Report.tsReport = new QWidget;
    pgMain->addTab(Report.tsReport, Utf8Text(kPageReport));

    Report.gbReport = NewGroupBox(Report.tsReport, kGroupReport, 4, 0, 616, 372);
    Report.pnReport = new QFrame(Report.gbReport);
    Report.pnReport->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Report.pnReport->setGeometry(10, 18, 596, 311);
    // Stays empty until ReportView adds the viewer through pnReport->layout(), so the layout has
    // to be set here already.
    auto* viewerLayout = new QVBoxLayout(Report.pnReport);
    viewerLayout->setContentsMargins(1, 1, 1, 1);
    SetHint(Report.pnReport, kReportHint);
    Report.btReport = new QPushButton(Utf8Text(kReportCaption), Report.gbReport);
    Report.btReport->setGeometry(10, 338, 120, 25);
    connect(Report.btReport, &QPushButton::clicked, this, &TfmMain::btReportClick);
}
