// Part of TfmMain: the page "Структурные функции" (TStructurePage) with its
// controls at their design places: the predictor's two formulas and the
// corrector's three.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/window/FormulaField.h"
#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/SchemePictures.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"

using namespace WindowText;

// Each control is a child of its group box, which places it in the box's coordinates and deletes
// it with the box. The places here are for the design size; FormResize later changes the boxes and
// the field widths, but not the positions.
void TfmMain::CreateStructurePage() {
    Structure.tsStructure = NewPage(pgMain, kPageStructure);

    Structure.gbPredictor = NewGroupBox(Structure.tsStructure, kGroupPredictor, 4, 0, 616, 137);
    // The Greek letter is a control of its own at 10, so the caption beside it starts at 16. The
    // corrector's captions have no such letter and start at 10.
    Structure.imTau = new TLetterPicture(Structure.gbPredictor, QChar(0x03C4), {10, 24});
    Structure.lbTau = NewLabel(Structure.gbPredictor, kTauLabel, 16, 24);
    Structure.edTau = new TFormulaField(Structure.gbPredictor, {10, 44, 596, 21}, kTauHint);
    Structure.imTheta = new TLetterPicture(Structure.gbPredictor, QChar(0x03B8), {10, 78});
    Structure.lbTheta = NewLabel(Structure.gbPredictor, kThetaLabel, 16, 78);
    Structure.edTheta = new TFormulaField(Structure.gbPredictor, {10, 98, 596, 21}, kThetaHint);

    // Starts 3 pixels below the predictor's box, which keeps its height. The corrector's box alone
    // takes up a change in the page's height.
    Structure.gbCorrector = NewGroupBox(Structure.tsStructure, kGroupCorrector, 4, 140, 616, 232);
    Structure.lbH = NewLabel(Structure.gbCorrector, kHLabel, 10, 24);
    // Formulas repeat every 54 pixels, each field 20 below its caption: 24 and 44, 78 and 98, 132
    // and 152.
    Structure.edH = new TFormulaField(Structure.gbCorrector, {10, 44, 596, 21}, kHHint);
    Structure.lbF = NewLabel(Structure.gbCorrector, kFLabel, 10, 78);
    Structure.edF = new TFormulaField(Structure.gbCorrector, {10, 98, 596, 21}, kFHint);
    Structure.lbG = NewLabel(Structure.gbCorrector, kGLabel, 10, 132);
    Structure.edG = new TFormulaField(Structure.gbCorrector, {10, 152, 596, 21}, kGHint);

    Structure.btDerive = new QPushButton(Utf8Text(kDeriveCaption), Structure.gbCorrector);
    // Stays at this top when the box grows, ending at 213 of the design height 232.
    Structure.btDerive->setGeometry(10, 188, 170, 25);
    SetHint(Structure.btDerive, kDeriveHint);
    connect(Structure.btDerive, &QPushButton::clicked, this, &TfmMain::btDeriveClick);
}
