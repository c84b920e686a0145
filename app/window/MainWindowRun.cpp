// Part of TfmMain: the modelling run from the window. The count checks, the run
// itself over the widget-free engine on a worker thread, and the views it fills
// and clears.
#include <QCheckBox>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QWebEngineView>

#include "app/study/RunFailure.h"
#include "app/study/RunTexts.h"
#include "app/window/BackgroundRun.h"
#include "app/window/DrawGrid.h"
#include "app/window/FormulaField.h"
#include "app/window/InputChecks.h"
#include "app/window/MainWindow.h"
#include "app/window/OverrideCursor.h"
#include "app/window/SystemHelpers.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

namespace {

int CountOf(const QLineEdit* edit) {
    int32_t value = 0;
    return TextToInteger(Utf8ToCp1251(edit->text().toStdString()), value) ? value : 0;
}

// A whole number within the spinner's limits; else the field's warning.
bool CheckCount(QLineEdit* edit, const std::string& fieldName, const TUpDown& spinner) {
    return CheckEditField(edit, fieldName, ckInteger, spinner.Minimum(), spinner.Maximum(), kClosedInterval);
}

}  // namespace

TStudyInput TfmMain::StudyInput() const {
    TStudyInput input;
    const auto fields = FormulaFields();
    for (int formula = 0; formula < fiCount; ++formula) input.Formulas[formula] = fields[formula]->Text();
    input.Steps = CountOf(System.edSteps);
    input.Iterations = CountOf(Modeling.edIteration);
    input.Fixing = Modeling.cbFixing->isChecked();
    input.Optimal = Modeling.cbOptimal->isChecked();
    input.Engine = Modeling.cbVectorEngine->isChecked() ? feVector : feX87;
    input.Validation = Modeling.cbValidation->isChecked();
    input.References = Modeling.cbReferences->isChecked();
    input.Particles = FParticles;
    if (!Modeling.edValidation->text().isEmpty()) input.ValidationIterations = CountOf(Modeling.edValidation);
    input.Seed = FSeed;
    return input;
}

void TfmMain::btModelingClick() {
    if (!CheckCount(System.edSteps, RunTexts().StepsField, *System.udSteps)) {
        pgMain->setCurrentWidget(System.tsSystem);
        System.edSteps->setFocus();
        return;
    }
    if (!CheckCount(Modeling.edIteration, RunTexts().IterationsField, *Modeling.udIteration)) return;
    if (Modeling.cbValidation->isChecked() && !Modeling.edValidation->text().isEmpty() &&
        !CheckCount(Modeling.edValidation, RunTexts().ValidationIterationsField, *Modeling.udIteration))
        return;
    Modeling.dgResults->SetRowCount(System.udSteps->Position() + 1);
    const TOverrideCursor hourglass(Qt::WaitCursor);
    RunModelling();
}

void TfmMain::btClearClick() { ClearResults(); }

bool TfmMain::CloseAfterRun() {
    if (!FRunControl) return false;
    FRunControl->StopRequested = true;
    FCloseAfterRun = true;
    return true;
}

void TfmMain::RunModelling() {
    // The results it replaces hand their large blocks to the run's matrices.
    const TMatrixBlockReuse reuse;
    ClearResults();
    const TStudyInput input = StudyInput();
    // A failure outside the run's own list leaves the results empty and goes on
    // to the application's standard error message.
    TRunControl control;  // every core the process may use, as tirlan-batch by default
    std::optional<TRunFailure> failure;
    FCloseAfterRun = false;
    {
        const TRunInProgress running(FRunControl, control);
        failure = RunInBackground(input, *FConstants, FResults, control, this);
    }
    if (FCloseAfterRun) {
        // Closing discards the results; a stopped run has nothing to say then.
        close();
        return;
    }
    if (failure) {
        ShowAppMessage(failure->Message, msWarning);
        PointToFormulaGuide(failure->Stage);
        ClearResults();
        return;
    }
    // The views belong to the last stage: a failure here is reported as the
    // run's own and leaves no results either.
    try {
        Modeling.grDispersion->SetDataMatrix(FResults.DispersionData);
        Modeling.grCriteria->SetDataMatrix(FResults.CriteriaData);
        OfferOptimalChoice();
        Modeling.dgResults->Invalidate();
        const int realizations = FResults.FStates->Cols();
        Trajectories.trTrackNumber->setMaximum(realizations - 1);
        Trajectories.trTrackNumber->setTickInterval((realizations - 1) / 15);
        Trajectories.trTrackNumber->setValue(0);
        trTrackNumberChange();
        ShowRunExtras();
        // The bound's own failure leaves the run's results as they are; it is only told.
        if (FResults.Optimal && !FResults.Optimal->Available())
            ShowAppMessage(FResults.Optimal->Unavailable, msInformation);
        ShowReferenceResults();
    } catch (...) {
        ClearResults();
        const std::optional<TRunFailure> viewFailure =
            DescribeRunFailure(std::current_exception(), RunTexts().CriteriaPlot, input.Formulas[fiG]);
        if (!viewFailure) throw;
        ShowAppMessage(viewFailure->Message, msWarning);
        return;
    }
    // The training results are shown; the validation sample's failure is told after them.
    if (FResults.ValidationFailure) ShowAppMessage(FResults.ValidationFailure->Message, msWarning);
}

void TfmMain::ClearResults() {
    // The plots let go of their matrices before the matrices are freed.
    Modeling.grDispersion->SetDataMatrix(nullptr);
    Modeling.grCriteria->SetDataMatrix(nullptr);
    ClearRunExtras();
    ClearReferenceResults();
    ClearMeasuredView();
    FResults.Clear();
    OfferOptimalChoice();
    // The next results start at their first rows, whatever was scrolled to before.
    Modeling.dgResults->scrollToTop();
    Modeling.dgResults->Invalidate();
    Trajectories.grObject->SetDataMatrix(nullptr);
    ReleaseObject(FTrajectoryData);
    Trajectories.grMeasure->SetDataMatrix(nullptr);
    ReleaseObject(FMeasureTrackData);
    Trajectories.trTrackNumber->setMaximum(0);
    Trajectories.trTrackNumber->setValue(0);
    if (wbReport) wbReport->setUrl(QUrl(QStringLiteral("about:blank")));
}
