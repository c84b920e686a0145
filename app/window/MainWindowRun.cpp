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
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

namespace {

// Publishes the run's control for as long as the scope lasts.
class TRunInProgress {
public:
    TRunInProgress(TRunControl*& slot, TRunControl& control) : FSlot(slot) { FSlot = &control; }
    ~TRunInProgress() { FSlot = nullptr; }
    TRunInProgress(const TRunInProgress&) = delete;
    TRunInProgress& operator=(const TRunInProgress&) = delete;

private:
    TRunControl*& FSlot;
};

int CountOf(const QLineEdit* edit) {
    int32_t value = 0;
    return TextToInteger(Utf8ToCp1251(edit->text().toStdString()), value) ? value : 0;
}

}  // namespace

TStudyInput TfmMain::StudyInput() const {
    TStudyInput input;
    const auto fields = FormulaFields();
    for (int formula = 0; formula < fiCount; ++formula) input.Formulas[formula] = fields[formula]->Text();
    input.Steps = CountOf(edSteps);
    input.Iterations = CountOf(edIteration);
    input.Fixing = cbFixing->isChecked();
    input.Optimal = cbOptimal->isChecked();
    input.Validation = cbValidation->isChecked();
    if (!edValidation->text().isEmpty()) input.ValidationIterations = CountOf(edValidation);
    return input;
}

void TfmMain::btModelingClick() {
    if (!CheckEditField(edSteps, RunTexts().StepsField, ckInteger, udSteps->Minimum(), udSteps->Maximum(), kClosedInterval)) {
        pgMain->setCurrentWidget(tsSystem);
        edSteps->setFocus();
        return;
    }
    if (!CheckEditField(edIteration, RunTexts().IterationsField, ckInteger, udIteration->Minimum(), udIteration->Maximum(), kClosedInterval))
        return;
    if (cbValidation->isChecked() && !edValidation->text().isEmpty() &&
        !CheckEditField(edValidation, RunTexts().ValidationIterationsField, ckInteger, udIteration->Minimum(), udIteration->Maximum(),
                        kClosedInterval))
        return;
    dgResults->SetRowCount(udSteps->Position() + 1);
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
        ShowAppMessage(failure->Message, TMessageStyle::Warning);
        ClearResults();
        return;
    }
    // The views belong to the last stage: a failure here is reported as the
    // run's own and leaves no results either.
    try {
        grDispersion->SetDataMatrix(FResults.DispersionData);
        grCriteria->SetDataMatrix(FResults.CriteriaData);
        OfferOptimalChoice();
        dgResults->Invalidate();
        const int realizations = FResults.FStates->Cols();
        trTrackNumber->setMaximum(realizations - 1);
        trTrackNumber->setTickInterval((realizations - 1) / 15);
        trTrackNumber->setValue(0);
        trTrackNumberChange();
        ShowRunExtras();
        // The bound's own failure leaves the run's results as they are; it is only told.
        if (FResults.Optimal && !FResults.Optimal->Available())
            ShowAppMessage(FResults.Optimal->Unavailable, TMessageStyle::Information);
    } catch (...) {
        ClearResults();
        const std::optional<TRunFailure> viewFailure =
            DescribeRunFailure(std::current_exception(), RunTexts().CriteriaPlot, input.Formulas[fiG]);
        if (!viewFailure) throw;
        ShowAppMessage(viewFailure->Message, TMessageStyle::Warning);
        return;
    }
    // The training results are shown; the validation sample's failure is told after them.
    if (FResults.ValidationFailure) ShowAppMessage(FResults.ValidationFailure->Message, TMessageStyle::Warning);
}

void TfmMain::ClearResults() {
    // The plots let go of their matrices before the matrices are freed.
    grDispersion->SetDataMatrix(nullptr);
    grCriteria->SetDataMatrix(nullptr);
    ClearRunExtras();
    FResults.Clear();
    OfferOptimalChoice();
    dgResults->Invalidate();
    grObject->SetDataMatrix(nullptr);
    ReleaseObject(FTrajectoryData);
    grMeasure->SetDataMatrix(nullptr);
    ReleaseObject(FMeasureTrackData);
    trTrackNumber->setMaximum(0);
    trTrackNumber->setValue(0);
    if (wbReport) wbReport->setUrl(QUrl(QStringLiteral("about:blank")));
}
