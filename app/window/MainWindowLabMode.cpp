// Part of TfmMain: lab mode. Lowered limits, no study commands, and the
// formulas offered as pick lists of prepared ones, with their constants, from
// the lab file.
#include <QFile>

#include "app/study/LabFile.h"
#include "app/window/Application.h"
#include "app/window/FormulaField.h"
#include "app/window/LabMode.h"
#include "app/window/MainWindow.h"
#include "app/window/WidgetText.h"
#include "core/Matrix.h"

namespace {

constexpr double kLabConstantValue = 1.0;

// Appends the prepared formulas and makes the field a pick list. The formula
// the field held stays chosen when it is among them, else the first one is.
void LoadLabFormulas(TFormulaField& field, const std::vector<std::string>& formulas) {
    const std::string held = field.Text();
    for (const std::string& formula : formulas) field.addItem(Cp1251Text(formula));
    field.MakePickList();
    field.SetText(held);
    if (field.currentIndex() < 0 && field.count() > 0) field.setCurrentIndex(0);
}

}  // namespace

void TfmMain::SetUpLabMode(const QStringList& arguments) {
    if (!AsksForLabMode(arguments)) return;
    SetLabLimits();
    TLabFile lab;
    // A malformed file is reported, and the window opens with what was read:
    // the fields whose formulas came become pick lists, the others stay free text.
    DeliverShowingFailures([&] {
        bool complete = false;
        try {
            ReadLabFile(QFile::encodeName(arguments.value(1)).toStdString(), lab);
            complete = true;
        } catch (...) {
            LoadLab(lab, complete);
            throw;
        }
        LoadLab(lab, complete);
        return true;
    });
}

void TfmMain::LoadLab(const TLabFile& lab, bool complete) {
    const auto fields = FormulaFields();
    for (int formula = 0; formula < fiCount; ++formula)
        if (complete || !lab.Formulas[formula].empty()) LoadLabFormulas(*fields[formula], lab.Formulas[formula]);
    // LoadLabConstants.
    for (const std::string& name : lab.ConstantNames) FConstants->Add(new TScalar(name, kLabConstantValue));
    ShowConstantRows();
}
