// Part of TfmMain: the page "Система" (TSystemPage) with its controls at their
// design places: the object and the measurement, the steps, the constants and
// the block diagram.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/study/InputCheck.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/SchemePictures.h"
#include "app/window/Texts.h"

using namespace WindowText;

// The page comes first because both group boxes, the diagram's box among them, take it as parent;
// Qt then deletes the controls with their parents, so the System fields own nothing.
void TfmMain::CreateSystemPage() {
    System.tsSystem = NewPage(pgMain, kPageSystem);

    System.gbSystem = NewGroupBox(System.tsSystem, kGroupSystem, 4, 0, 320, 161);
    System.lbObjectTitle = NewLabel(System.gbSystem, kObjectTitle, 10, 24);
    System.lbObject = NewLabel(System.gbSystem, kObjectLabel, 10, 44);
    System.edObject = new TFormulaField(System.gbSystem, {60, 40, 250, 21}, kObjectHint);
    System.lbMeasureTitle = NewLabel(System.gbSystem, kMeasureTitle, 10, 76);
    System.lbMeasure = NewLabel(System.gbSystem, kMeasureLabel, 10, 96);
    System.edMeasure = new TFormulaField(System.gbSystem, {60, 92, 250, 21}, kMeasureHint);
    System.lbSteps = NewLabel(System.gbSystem, kStepsLabel, 10, 128);
    System.edSteps = NewEdit(System.gbSystem, "", kStepsHint, 200, 124, 95, 21);
    // The spinner works on edSteps, so the edit has to exist first. The limits given here also
    // serve LoadStudyFile, which reads Minimum and Maximum back to hold a loaded study's counts in
    // range.
    System.udSteps = new TUpDown(System.gbSystem, System.edSteps, kNormalLimits.StepsMin, kNormalLimits.StepsMax, 1);
    // Flush with the edit's right edge: 200 + 95 = 295, with the same top and height.
    System.udSteps->setGeometry(295, 124, 15, 21);
    System.udSteps->OnClick = [this](TUpDownDirection) { udStepsClick(); };

    System.gbSystemOptions = NewGroupBox(System.tsSystem, kGroupSystemOptions, 330, 0, 290, 161);
    // Starts with 7 rows, the least ShowConstantRows keeps too; with 9 constants that method asks
    // for max(7, 9 + 2) = 11.
    System.dgConst = new TDrawGrid(System.gbSystemOptions, 2, 7, 0, 124, 16, true);
    System.dgConst->setGeometry(10, 24, 270, 122);
    SetHint(System.dgConst, kConstantsHint);
    // Cells are painted on demand from here, which is why code that changes the constants
    // invalidates the grid afterwards.
    System.dgConst->OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& painter) {
        dgConstDrawCell(col, row, rect, painter);
    };
    System.dgConst->OnSetEditText = [this](int col, int row, const std::string& text) {
        dgConstSetEditText(col, row, text);
    };

    System.gbSheme = NewGroupBox(System.tsSystem, kGroupScheme, 4, 164, 616, 208);
    System.imSheme = new TBlockDiagram(System.gbSheme);
    System.imSheme->move(56, 48);
}
