// Part of TfmMain: the study commands of the menu "Файл" (save the input to a
// study file, load it back, clear it) and the study named on the command line.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include <algorithm>

#include "app/study/StudyFile.h"
#include "app/window/Application.h"
#include "app/window/DrawGrid.h"
#include "app/window/FileDialogs.h"
#include "app/window/FormulaField.h"
#include "app/window/LabMode.h"
#include "app/window/MainWindow.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

constexpr int kLeastConstantRows = 7;

}  // namespace

void TfmMain::ShowConstantRows() {
    System.dgConst->SetRowCount(std::max(kLeastConstantRows, FConstants->Count() + 2));
    System.dgConst->Invalidate();
}

void TfmMain::miSaveClick() {
    const std::optional<std::string> file = ExecuteFileDialog(this, dkSaveStudy, FDialogFolders.SaveStudy(FHomeDir));
    if (!file) return;
    TStudyInput input = StudyInput();
    input.Steps = System.udSteps->Position();
    input.Iterations = Modeling.udIteration->Position();
    SaveStudy(*file, input, *FConstants);
    FDialogFolders.StudyChosen(*file);
    StudyFileChosen(*file);
}

void TfmMain::miLoadClick() {
    const std::optional<std::string> file = ExecuteFileDialog(this, dkOpenStudy, FDialogFolders.OpenStudy(FHomeDir));
    if (file) LoadStudyFile(*file);
}

void TfmMain::LoadStudyFile(const std::string& file) {
    TStudyInput input = StudyInput();
    const TCountLimits limits{System.udSteps->Minimum(), System.udSteps->Maximum(), Modeling.udIteration->Minimum(),
                              Modeling.udIteration->Maximum()};
    bool heldStudy = false;
    try {
        heldStudy = LoadStudy(file, input, *FConstants);
    } catch (const EInOutError&) {
        throw;  // the file could not be read: nothing has changed
    } catch (...) {
        // The reader stopped among the constants: the window shows what was read.
        FDialogFolders.StudyChosen(file);
        KeepCountsInRange(input, limits);
        ShowLoadedSystem(input);
        throw;
    }
    // The next dialogs start beside the study.
    FDialogFolders.StudyChosen(file);
    KeepCountsInRange(input, limits);
    ShowLoadedSystem(input);
    const auto fields = FormulaFields();
    for (int formula = fiTau; formula <= fiG; ++formula) fields[formula]->SetText(input.Formulas[formula]);
    Modeling.udIteration->SetPosition(input.Iterations);
    Modeling.cbFixing->setChecked(input.Fixing);
    Modeling.cbOptimal->setChecked(input.Optimal);
    Modeling.cbVectorEngine->setChecked(input.Engine == feVector);
    Modeling.cbValidation->setChecked(input.Validation);
    FSeed = input.Seed;
    Modeling.cbReferences->setChecked(input.References);
    FParticles = input.Particles;
    const std::optional<int>& validation = input.ValidationIterations;
    Modeling.edValidation->setText(validation ? QString::number(*validation) : QString());
    StudyFileChosen(file);
    // The defaults are shown as from any study file; the user learns they came from none.
    if (!heldStudy) ShowAppMessage(NoStudyMessage(file), msWarning);
}

void TfmMain::OpenStudyArgument(const QStringList& arguments) {
    // Lab mode keeps its own meaning of the arguments, and offers no loading.
    if (arguments.isEmpty() || AsksForLabMode(arguments)) return;
    DeliverShowingFailures([&] {
        LoadStudyFile(QFile::encodeName(arguments.front()).toStdString());
        return true;
    });
}

void TfmMain::ShowLoadedSystem(const TStudyInput& input) {
    System.edObject->SetText(input.Formulas[fiObject]);
    System.edMeasure->SetText(input.Formulas[fiMeasure]);
    System.udSteps->SetPosition(input.Steps);
    // As a click on the spinner: the results go, the results table follows the steps.
    udStepsClick();
    ShowConstantRows();
}

void TfmMain::miClearClick() {
    if (ShowAppMessage(Cp1251(WindowText::kClearQuestion), msQuestion) != idYes) return;
    for (TFormulaField* field : FormulaFields()) field->SetText(std::string());
    ClearResults();
    FConstants->Clear();
    FSeed.reset();
    Modeling.cbReferences->setChecked(false);
    FParticles = kDefaultParticles;
    StudyFileChosen(std::string());
    System.dgConst->Invalidate();
}
