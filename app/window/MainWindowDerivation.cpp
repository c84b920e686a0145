// Part of TfmMain: "Вывести из системы…" on "Структурные функции". The five
// formulas derived from a(X, V) and b(X, W) are typed over the fields, so that
// each field's own undo takes its old formula back; a refusal is shown and
// changes nothing.
#include "app/study/StructureDerivation.h"
#include "app/window/DerivationDialog.h"
#include "app/window/FormulaField.h"
#include "app/window/MainWindow.h"
#include "app/window/SystemHelpers.h"

void TfmMain::btDeriveClick() {
    TDerivationDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Saved with the study: no longer than a study file keeps.
    const TDerivedStructure derived = DeriveStructure(StudyInput(), *FConstants, dialog.Derivation(), true);
    if (!derived.Refusal.empty()) {
        ShowAppMessage(derived.Refusal, msWarning);
        return;
    }
    const auto fields = FormulaFields();
    for (int index = fiTau; index <= fiG; ++index) fields[index]->TypeOver(derived.Formulas[index - fiTau]);
}
