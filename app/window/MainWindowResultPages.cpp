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

constexpr int SplitterWidth = 3;
constexpr int LeastPlotHeight = 100;
constexpr int PlotHeight = 170;

// A panel without bevel holding two plots one above the other with a splitter between them.
QSplitter* NewPlotPanel(QWidget* panel, TVelaGraphic*& upper, TVelaGraphic*& lower) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, panel);
    splitter->setHandleWidth(SplitterWidth);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);
    upper = new TVelaGraphic(splitter);
    lower = new TVelaGraphic(splitter);
    for (TVelaGraphic* plot : {upper, lower}) {
        plot->setMinimumHeight(LeastPlotHeight);
        splitter->addWidget(plot);
    }
    return splitter;
}

QRadioButton* NewRadioButton(QWidget* parent, const QString& caption, QRect place) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(place);
    return button;
}

}  // namespace

void TfmMain::CreateModelingPage() {
    tsModeling = new QWidget;
    pgMain->addTab(tsModeling, Utf8Text(PageModeling));

    // One row more than the five filters need: the bound's switch under the first.
    gbFilterOptions = NewGroupBox(tsModeling, GroupFilterOptions, 4, 0, 282, 72);
    lbIteration = NewLabel(gbFilterOptions, IterationLabel, 8, 24);
    edIteration = NewEdit(gbFilterOptions, "", IterationHint, 76, 20, 38, 21);
    udIteration = new TUpDown(gbFilterOptions, edIteration, kNormalLimits.IterationsMin, kNormalLimits.IterationsMax, 1000);
    udIteration->setGeometry(114, 20, 16, 21);
    udIteration->OnChangingEx = [this](bool& allowChange, int newValue, TUpDownDirection direction) {
        udIterationChangingEx(allowChange, newValue, direction);
    };
    cbFixing = new QCheckBox(Utf8Text(FixingCaption), gbFilterOptions);
    cbFixing->setGeometry(138, 22, 137, 19);
    cbOptimal = new QCheckBox(Utf8Text(OptimalCaption), gbFilterOptions);
    cbOptimal->setGeometry(8, 44, 267, 19);
    SetHint(cbOptimal, OptimalHint);

    btModeling = new QPushButton(Utf8Text(ModelingCaption), tsModeling);
    btModeling->setGeometry(4, 78, 230, 25);
    btModeling->setDefault(true);
    connect(btModeling, &QPushButton::clicked, this, &TfmMain::btModelingClick);
    btClear = new QPushButton(Utf8Text(ClearCaption), tsModeling);
    btClear->setGeometry(240, 78, 45, 25);
    connect(btClear, &QPushButton::clicked, this, &TfmMain::btClearClick);

    gbResults = NewGroupBox(tsModeling, GroupResults, 4, 106, 282, 266);
    for (int choice = 0; choice < ChoiceCount; ++choice) {
        const int top = 17 + 17 * choice;
        const char* caption = choice == OptimalChoice ? OptimalChoiceCaption : FilterCaptions[choice];
        FResultButtons[choice] = NewRadioButton(gbResults, Utf8Text(caption), {10, top, 245, 17});
        FResultShapes[choice] = new TColorShape(gbResults, {260, top + 1, 14, 15});
    }
    FResultButtons[0]->setChecked(true);
    // The longest captions fit the design width only set a little tighter.
    QFont tight = font();
    tight.setLetterSpacing(QFont::PercentageSpacing, 95);
    for (QRadioButton* button : FResultButtons) button->setFont(tight);
    dgResults = new TDrawGrid(gbResults, 6, 9, 1, 39, 16, false);
    dgResults->setGeometry(10, 122, 260, 138);
    SetHint(dgResults, ResultsHint);
    dgResults->OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& painter) {
        dgResultsDrawCell(col, row, rect, painter);
    };
    for (QRadioButton* button : FResultButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) dgResults->Invalidate();
        });

    gbGraphics = NewGroupBox(tsModeling, GroupGraphics, 292, 0, 328, 372);
    pnGraphics = new QWidget(gbGraphics);
    pnGraphics->setGeometry(10, 18, 308, 343);
    spGraphics = NewPlotPanel(pnGraphics, grDispersion, grCriteria);
    SetHint(grDispersion, DispersionHint);
    SetHint(grCriteria, CriteriaHint);
    spGraphics->setSizes({PlotHeight, 343 - PlotHeight - SplitterWidth});
    CreateValidationControls();
}

void TfmMain::CreateTractionPage() {
    tsTraction = new QWidget;
    pgMain->addTab(tsTraction, Utf8Text(PageTraction));

    gbTraction = NewGroupBox(tsTraction, GroupTraction, 4, 0, 616, 372);
    trTrackNumber = new TTrackBar(gbTraction);
    trTrackNumber->setGeometry(6, 14, 31, 347);
    trTrackNumber->setRange(0, 0);
    trTrackNumber->setPageStep(1);
    trTrackNumber->setTickInterval(10);
    trTrackNumber->setTickPosition(QSlider::TicksBothSides);
    // Realization 0 at the top.
    trTrackNumber->setInvertedAppearance(true);
    trTrackNumber->setInvertedControls(true);
    connect(trTrackNumber, &QSlider::valueChanged, this, &TfmMain::trTrackNumberChange);

    lbGObject = NewLabel(gbTraction, TrajectoryLabel, 40, 24);
    shGObject = new TColorShape(gbTraction, {112, 24, 14, 15});
    lbGEstimate = NewLabel(gbTraction, EstimateLabel, 40, 42);
    shGEstimate = new TColorShape(gbTraction, {112, 42, 14, 15});
    const int tops[ChoiceCount] = {60, 78, 96, 116, 134, 152};
    for (int choice = 0; choice < ChoiceCount; ++choice) {
        const std::string& name = choice == OptimalChoice ? OptimalTexts().Name : FilterName(choice);
        FTrackButtons[choice] =
            NewRadioButton(gbTraction, QString::fromStdString(Cp1251ToUtf8(name)), {44, tops[choice], 66, 17});
    }
    FTrackButtons[0]->setChecked(true);
    for (QRadioButton* button : FTrackButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) trTrackNumberChange();
        });
    lbGPipe = NewLabel(gbTraction, PipeLabel, 40, 174);
    shGPipe = new TColorShape(gbTraction, {112, 174, 14, 15});
    lbGMeasure = NewLabel(gbTraction, MeasurementsLabel, 40, 192);
    shGMeasure = new TColorShape(gbTraction, {112, 192, 14, 15});
    stLegend = new QLabel(Utf8Text(LegendNote), gbTraction);
    stLegend->setTextFormat(Qt::PlainText);
    stLegend->setWordWrap(true);
    stLegend->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stLegend->setGeometry(40, 218, 89, 57);

    pnTracks = new QWidget(gbTraction);
    pnTracks->setGeometry(136, 18, 470, 343);
    spTracks = NewPlotPanel(pnTracks, grObject, grMeasure);
    // The measurement plot keeps its height; the trajectory plot takes the rest.
    spTracks->setStretchFactor(0, 1);
    spTracks->setStretchFactor(1, 0);
    spTracks->setSizes({343 - PlotHeight - SplitterWidth, PlotHeight});
}

void TfmMain::CreateReportPage() {
    tsReport = new QWidget;
    pgMain->addTab(tsReport, Utf8Text(PageReport));

    gbReport = NewGroupBox(tsReport, GroupReport, 4, 0, 616, 372);
    pnReport = new QFrame(gbReport);
    pnReport->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pnReport->setGeometry(10, 18, 596, 311);
    auto* viewerLayout = new QVBoxLayout(pnReport);
    viewerLayout->setContentsMargins(1, 1, 1, 1);
    SetHint(pnReport, ReportHint);
    btReport = new QPushButton(Utf8Text(ReportCaption), gbReport);
    btReport->setGeometry(10, 338, 120, 25);
    connect(btReport, &QPushButton::clicked, this, &TfmMain::btReportClick);
}
