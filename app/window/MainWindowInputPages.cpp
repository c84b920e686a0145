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

void TfmMain::CreateSystemPage() {
    tsSystem = new QWidget;
    pgMain->addTab(tsSystem, Utf8Text(PageSystem));

    gbSystem = NewGroupBox(tsSystem, GroupSystem, 4, 0, 320, 161);
    lbObjectTitle = NewLabel(gbSystem, ObjectTitle, 10, 24);
    lbObject = NewLabel(gbSystem, ObjectLabel, 10, 44);
    edObject = new TFormulaField(gbSystem, {60, 40, 250, 21}, ObjectHint);
    lbMeasureTitle = NewLabel(gbSystem, MeasureTitle, 10, 76);
    lbMeasure = NewLabel(gbSystem, MeasureLabel, 10, 96);
    edMeasure = new TFormulaField(gbSystem, {60, 92, 250, 21}, MeasureHint);
    lbSteps = NewLabel(gbSystem, StepsLabel, 10, 128);
    edSteps = NewEdit(gbSystem, "", StepsHint, 200, 124, 95, 21);
    udSteps = new TUpDown(gbSystem, edSteps, kNormalLimits.StepsMin, kNormalLimits.StepsMax, 1);
    udSteps->setGeometry(295, 124, 15, 21);
    udSteps->OnClick = [this](TUpDownDirection) { udStepsClick(); };

    gbSystemOptions = NewGroupBox(tsSystem, GroupSystemOptions, 330, 0, 290, 161);
    dgConst = new TDrawGrid(gbSystemOptions, 2, 7, 0, 124, 16, true);
    dgConst->setGeometry(10, 24, 270, 122);
    SetHint(dgConst, ConstantsHint);
    dgConst->OnDrawCell = [this](int col, int row, const QRect& rect, QPainter& painter) {
        dgConstDrawCell(col, row, rect, painter);
    };
    dgConst->OnSetEditText = [this](int col, int row, const std::string& text) { dgConstSetEditText(col, row, text); };

    gbSheme = NewGroupBox(tsSystem, GroupSheme, 4, 164, 616, 208);
    imSheme = new TBlockDiagram(gbSheme);
    imSheme->move(56, 48);
}

void TfmMain::CreateStructurePage() {
    tsStructure = new QWidget;
    pgMain->addTab(tsStructure, Utf8Text(PageStructure));

    gbPredictor = NewGroupBox(tsStructure, GroupPredictor, 4, 0, 616, 137);
    imTau = new TLetterPicture(gbPredictor, QChar(0x03C4), {10, 24});
    lbTau = NewLabel(gbPredictor, TauLabel, 16, 24);
    edTau = new TFormulaField(gbPredictor, {10, 44, 596, 21}, TauHint);
    imTheta = new TLetterPicture(gbPredictor, QChar(0x03B8), {10, 78});
    lbTheta = NewLabel(gbPredictor, ThetaLabel, 16, 78);
    edTheta = new TFormulaField(gbPredictor, {10, 98, 596, 21}, ThetaHint);

    gbCorrector = NewGroupBox(tsStructure, GroupCorrector, 4, 140, 616, 232);
    lbH = NewLabel(gbCorrector, HLabel, 10, 24);
    edH = new TFormulaField(gbCorrector, {10, 44, 596, 21}, HHint);
    lbF = NewLabel(gbCorrector, FLabel, 10, 78);
    edF = new TFormulaField(gbCorrector, {10, 98, 596, 21}, FHint);
    lbG = NewLabel(gbCorrector, GLabel, 10, 132);
    edG = new TFormulaField(gbCorrector, {10, 152, 596, 21}, GHint);
}
