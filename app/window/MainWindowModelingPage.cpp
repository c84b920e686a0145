// Part of TfmMain: the page "Моделирование" (TModelingPage) with its controls at
// their design places: the run's options and buttons, the results table and the
// two accuracy plots.
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>

#include "app/study/InputCheck.h"
#include "app/study/OptimalTexts.h"
#include "app/window/ColorShape.h"
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "engine/FilterTable.h"
#include "plot/VelaGraphic.h"

using namespace WindowText;

// Builds the page's widgets once, at fixed pixel places, and stores them in Modeling for the rest
// of TfmMain to reach. User actions go out through signals and callbacks to the window's own
// handlers, so no run logic lives here. The result buttons and their colour marks share one index,
// the choice number. CreateReferenceControls relies on this page being built first: it takes its
// font from the first result button and places its controls in these group boxes.
void TfmMain::CreateModelingPage() {
    Modeling.tsModeling = NewPage(pgMain, kPageModeling);

    // One row more than the five filters need: the bound's switch under the first.
    Modeling.gbFilterOptions = NewGroupBox(Modeling.tsModeling, kGroupFilterOptions, 4, 0, 282, 72);
    Modeling.lbIteration = NewLabel(Modeling.gbFilterOptions, kIterationLabel, 8, 24);
    Modeling.edIteration = NewEdit(Modeling.gbFilterOptions, "", kIterationHint, 76, 20, 38, 21);
    Modeling.udIteration = new TUpDown(Modeling.gbFilterOptions, Modeling.edIteration, kNormalLimits.IterationsMin,
                                       kNormalLimits.IterationsMax, 1000);
    Modeling.udIteration->setGeometry(114, 20, 16, 21);
    // allowChange is passed on by reference, so the handler's verdict on the new value gets back
    // to the up-down.
    Modeling.udIteration->OnChangingEx = [this](bool& allowChange, int newValue, TUpDownDirection direction) {
        udIterationChangingEx(allowChange, newValue, direction);
    };
    Modeling.cbFixing = new QCheckBox(Utf8Text(kFixingCaption), Modeling.gbFilterOptions);
    Modeling.cbFixing->setGeometry(138, 22, 137, 19);
    Modeling.cbOptimal = new QCheckBox(Utf8Text(kOptimalCaption), Modeling.gbFilterOptions);
    // The second row is nearly full: this box ends at 8 + 198 = 206, the next starts at 210 and
    // ends at 276 in a group 282 wide.
    Modeling.cbOptimal->setGeometry(8, 44, 198, 19);
    SetHint(Modeling.cbOptimal, kOptimalHint);
    Modeling.cbVectorEngine = new QCheckBox(Utf8Text(kVectorEngineCaption), Modeling.gbFilterOptions);
    Modeling.cbVectorEngine->setGeometry(210, 44, 66, 19);
    SetHint(Modeling.cbVectorEngine, kVectorEngineHint);

    Modeling.btModeling = new QPushButton(Utf8Text(kModelingCaption), Modeling.tsModeling);
    Modeling.btModeling->setGeometry(4, 78, 230, 25);
    Modeling.btModeling->setDefault(true);
    connect(Modeling.btModeling, &QPushButton::clicked, this, &TfmMain::btModelingClick);
    Modeling.btClear = new QPushButton(Utf8Text(kClearCaption), Modeling.tsModeling);
    Modeling.btClear->setGeometry(240, 78, 45, 25);
    connect(Modeling.btClear, &QPushButton::clicked, this, &TfmMain::btClearClick);

    Modeling.gbResults = NewGroupBox(Modeling.tsModeling, kGroupResults, 4, 106, 282, 266);
    for (int choice = 0; choice < kChoiceCount; ++choice) {
        // Rows are 17 pixels apart: choice 0 stands at 17, the bound (choice 5) at 102, ending at
        // 119, just above the table at 122.
        const int top = 17 + 17 * choice;
        // The bound's index is one past the last filter, so FilterTable must not be read with it.
        const std::string& caption = choice == kOptimalChoice ? OptimalTexts().Caption : FilterTable()[choice].Caption;
        Modeling.FResultButtons[choice] = NewRadioButton(Modeling.gbResults, Cp1251Text(caption), {10, top, 245, 17});
        Modeling.FResultShapes[choice] = new TColorShape(Modeling.gbResults, {260, top + 1, 14, 15});
    }
    // Checked before the toggled handlers are connected, while dgResults does not exist yet.
    Modeling.FResultButtons[0]->setChecked(true);
    // The longest captions fit the design width only set a little tighter.
    QFont tight = font();
    tight.setLetterSpacing(QFont::PercentageSpacing, 95);
    for (QRadioButton* button : Modeling.FResultButtons) button->setFont(tight);
    // Six columns, as kOwnVarianceCol; ShowReferenceResults adds the seventh when a run has own
    // variances.
    Modeling.dgResults = new TDrawGrid(Modeling.gbResults, 6, 9, 1, 39, 16, false);
    Modeling.dgResults->setGeometry(10, 122, 260, 138);
    SetHint(Modeling.dgResults, kResultsHint);
    Modeling.dgResults->OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& painter) {
        dgResultsDrawCell(col, row, rect, painter);
    };
    for (QRadioButton* button : Modeling.FResultButtons)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // A switch toggles two buttons, off and on; only the one turned on repaints the table.
            if (on) Modeling.dgResults->Invalidate();
        });

    Modeling.gbGraphics = NewGroupBox(Modeling.tsModeling, kGroupGraphics, 292, 0, 328, 372);
    Modeling.pnGraphics = new QWidget(Modeling.gbGraphics);
    Modeling.pnGraphics->setGeometry(10, 18, 308, 343);
    // Sets both plot pointers, null until here, so the hints must come after it.
    Modeling.spGraphics = NewPlotPanel(Modeling.pnGraphics, Modeling.grDispersion, Modeling.grCriteria);
    SetHint(Modeling.grDispersion, kDispersionHint);
    SetHint(Modeling.grCriteria, kCriteriaHint);
    // The second plot gets the height left of the panel's 343 after the first plot and the
    // splitter handle.
    Modeling.spGraphics->setSizes({kPlotHeight, 343 - kPlotHeight - kSplitterWidth});
    CreateValidationControls();
}
