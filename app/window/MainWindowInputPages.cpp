// Part of TfmMain: the two input pages "Система" and "Структурные функции"
// (TSystemPage, TStructurePage) with their controls at their design places.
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

// Builds the two input pages, each method adding a tab to pgMain and storing its controls in the
// matching part, System or Structure. pgMain must therefore exist first, and the order of the two
// calls is the order of the tabs. Controls sit inside group boxes, so their coordinates count from
// the box and not from the page. Lab mode later fills the formula fields made here.
void TfmMain::CreateSystemPage() {
    System.tsSystem = new QWidget;
    pgMain->addTab(System.tsSystem, Utf8Text(kPageSystem));

    System.gbSystem = NewGroupBox(System.tsSystem, kGroupSystem, 4, 0, 320, 161);
    System.lbObjectTitle = NewLabel(System.gbSystem, kObjectTitle, 10, 24);
    System.lbObject = NewLabel(System.gbSystem, kObjectLabel, 10, 44);
    System.edObject = new TFormulaField(System.gbSystem, {60, 40, 250, 21}, kObjectHint);
    System.lbMeasureTitle = NewLabel(System.gbSystem, kMeasureTitle, 10, 76);
    System.lbMeasure = NewLabel(System.gbSystem, kMeasureLabel, 10, 96);
    System.edMeasure = new TFormulaField(System.gbSystem, {60, 92, 250, 21}, kMeasureHint);
    System.lbSteps = NewLabel(System.gbSystem, kStepsLabel, 10, 128);
    System.edSteps = NewEdit(System.gbSystem, "", kStepsHint, 200, 124, 95, 21);
    // Takes edSteps, so the edit has to be created first. The limits are the normal ones; lab mode
    // lowers them afterwards through SetLabLimits.
    System.udSteps = new TUpDown(System.gbSystem, System.edSteps, kNormalLimits.StepsMin, kNormalLimits.StepsMax, 1);
    // Sits flush against the edit, 200 + 95 = 295, and ends at 310, the right edge of the formula
    // fields above (60 + 250).
    System.udSteps->setGeometry(295, 124, 15, 21);
    System.udSteps->OnClick = [this](TUpDownDirection) { udStepsClick(); };

    System.gbSystemOptions = NewGroupBox(System.tsSystem, kGroupSystemOptions, 330, 0, 290, 161);
    // Two columns, name and value, and seven rows: the headings and six constants. Naming the
    // sixth constant makes dgConstSetEditText add a row, since 7 - 1 equals the new count.
    System.dgConst = new TDrawGrid(System.gbSystemOptions, 2, 7, 0, 124, 16, true);
    System.dgConst->setGeometry(10, 24, 270, 122);
    SetHint(System.dgConst, kConstantsHint);
    // The cell text comes from FConstants at each drawing, so code that changes the constants must
    // also invalidate the table.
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

// Holds five of the seven formulas; the object and the measurement are on the first page. LoadLab
// dereferences the fields it fills, so both pages must be built before lab mode is set up.
void TfmMain::CreateStructurePage() {
    Structure.tsStructure = new QWidget;
    pgMain->addTab(Structure.tsStructure, Utf8Text(kPageStructure));

    Structure.gbPredictor = NewGroupBox(Structure.tsStructure, kGroupPredictor, 4, 0, 616, 137);
    // The Greek letter is a picture of its own, and the label starts 6 pixels to its right to read
    // on from it.
    Structure.imTau = new TLetterPicture(Structure.gbPredictor, QChar(0x03C4), {10, 24});
    Structure.lbTau = NewLabel(Structure.gbPredictor, kTauLabel, 16, 24);
    Structure.edTau = new TFormulaField(Structure.gbPredictor, {10, 44, 596, 21}, kTauHint);
    Structure.imTheta = new TLetterPicture(Structure.gbPredictor, QChar(0x03B8), {10, 78});
    Structure.lbTheta = NewLabel(Structure.gbPredictor, kThetaLabel, 16, 78);
    Structure.edTheta = new TFormulaField(Structure.gbPredictor, {10, 98, 596, 21}, kThetaHint);

    Structure.gbCorrector = NewGroupBox(Structure.tsStructure, kGroupCorrector, 4, 140, 616, 232);
    Structure.lbH = NewLabel(Structure.gbCorrector, kHLabel, 10, 24);
    Structure.edH = new TFormulaField(Structure.gbCorrector, {10, 44, 596, 21}, kHHint);
    Structure.lbF = NewLabel(Structure.gbCorrector, kFLabel, 10, 78);
    Structure.edF = new TFormulaField(Structure.gbCorrector, {10, 98, 596, 21}, kFHint);
    Structure.lbG = NewLabel(Structure.gbCorrector, kGLabel, 10, 132);
    Structure.edG = new TFormulaField(Structure.gbCorrector, {10, 152, 596, 21}, kGHint);
}
