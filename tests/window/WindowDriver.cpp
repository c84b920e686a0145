/*
 * Lets tests drive the main window through its own widgets and read back what it shows. Setters
 * put text or check marks into the fields, a button press makes the window act on them, and
 * getters then read the window's cells, labels and results. The driver keeps no copy of any of
 * this, so inputs must be set before the run that should use them, and a getter reports the window
 * as it is at that moment.
 */
#include "tests/window/WindowDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>

#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/MainWindow.h"
#include "app/window/WidgetText.h"

namespace {

// A cell without text becomes a null QString, so isEmpty() holds for it just as for a cell with
// empty text.
QString Shown(const std::optional<std::string>& cp1251) { return cp1251 ? Cp1251Text(*cp1251) : QString(); }

}  // namespace

void TWindowDriver::TypeFormula(TFormulaIndex formula, const QString& text) {
    FWindow.FormulaFields()[formula]->setEditText(text);
}

QString TWindowDriver::FormulaText(TFormulaIndex formula) const {
    return FWindow.FormulaFields()[formula]->currentText();
}

// Goes through the field's own SetText with a std::string, where TypeFormula replaces the text in
// the edit line directly.
void TWindowDriver::SetFormula(TFormulaIndex formula, const std::string& text) {
    FWindow.FormulaFields()[formula]->SetText(text);
}

std::string TWindowDriver::ReadFormula(TFormulaIndex formula) const { return FWindow.FormulaFields()[formula]->Text(); }

void TWindowDriver::SetSteps(const QString& text) { FWindow.System.edSteps->setText(text); }
QString TWindowDriver::StepsText() const { return FWindow.System.edSteps->text(); }
void TWindowDriver::SetRealizations(const QString& text) { FWindow.Modeling.edIteration->setText(text); }
QString TWindowDriver::RealizationsText() const { return FWindow.Modeling.edIteration->text(); }
void TWindowDriver::SetFixing(bool on) { FWindow.Modeling.cbFixing->setChecked(on); }
void TWindowDriver::SetOptimal(bool on) { FWindow.Modeling.cbOptimal->setChecked(on); }
void TWindowDriver::SetReferences(bool on) { FWindow.Modeling.cbReferences->setChecked(on); }
void TWindowDriver::SetValidation(bool on) { FWindow.Modeling.cbValidation->setChecked(on); }
// Text is passed on unchecked, so a test can enter "abc" or "9" and see the run refuse it.
void TWindowDriver::SetValidationRealizations(const QString& text) { FWindow.Modeling.edValidation->setText(text); }

void TWindowDriver::TypeConstantCell(int col, int row, const std::string& text) {
    FWindow.dgConstSetEditText(col, row, text);
}

int TWindowDriver::ConstantCount() const { return FWindow.FConstants->Count(); }

// Handles the events still queued after the click, such as repaints, before the test looks at the
// window; PressRun alone leaves them waiting.
void TWindowDriver::Run() {
    PressRun();
    QApplication::processEvents();
}

void TWindowDriver::PressRun() { FWindow.Modeling.btModeling->click(); }
void TWindowDriver::PressClear() { FWindow.Modeling.btClear->click(); }
// The page's enumerator is used as the tab index, so the two orders must agree.
void TWindowDriver::ShowPage(TWindowPage page) { FWindow.pgMain->setCurrentIndex(page); }
TWindowPage TWindowDriver::ShownPage() const { return static_cast<TWindowPage>(FWindow.pgMain->currentIndex()); }

// A reference to the window's own results: one held across a later run shows that run's values.
const TModellingResults& TWindowDriver::Results() const { return FWindow.FResults; }
QString TWindowDriver::ResultsText(int col, int row) const { return Shown(FWindow.ResultsCellText(col, row)); }
QString TWindowDriver::ConstantsText(int col, int row) const { return Shown(FWindow.ConstantsCellText(col, row)); }
int TWindowDriver::ResultsRowCount() const { return FWindow.Modeling.dgResults->RowCount(); }
int TWindowDriver::ConstantsRowCount() const { return FWindow.System.dgConst->RowCount(); }
// Choices run on across two button arrays: kReferenceChoice itself is button 0 of the second,
// kReferenceChoice + 1 is button 1. The choice is not range-checked.
void TWindowDriver::ChooseFilter(int choice) {
    (choice < kReferenceChoice ? FWindow.Modeling.FResultButtons[choice]
                               : FWindow.Modeling.FReferenceButtons[choice - kReferenceChoice])
        ->setChecked(true);
}
void TWindowDriver::ChooseTrackFilter(int choice) {
    (choice < kReferenceChoice ? FWindow.Trajectories.FTrackButtons[choice]
                               : FWindow.Trajectories.FReferenceTrackButtons[choice - kReferenceChoice])
        ->setChecked(true);
}
// The slider clamps the value to its range, so too large an index shows the last realization.
void TWindowDriver::ShowRealization(int index) { FWindow.Trajectories.trTrackNumber->setValue(index); }
QString TWindowDriver::ValidationLossText() const { return FWindow.Modeling.lbValidationLoss->text(); }
QString TWindowDriver::Status() const { return FWindow.sbMain->currentMessage(); }
QString TWindowDriver::SeedText() const { return FWindow.lbSeed->text(); }
