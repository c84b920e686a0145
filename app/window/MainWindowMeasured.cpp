// Part of TfmMain: the run's filters on measured series, beyond the design.
// "Файл" → "Обработать измерения…" reads a CSV of series after a run and runs
// the five filters on them with their fits frozen (app/study/MeasuredRun.h);
// the page "Траектории" then shows a series: the chosen filter's estimate and
// its band +- 2 sqrt(D[e](k)) above (the state is unknown, so the estimate
// takes the state's place among the pens), the measurement below, the
// innovation check on the status bar. "Экспорт оценок…" writes them as
// tirlan-batch --estimates does. A new run, or anything that discards the
// results, discards them too.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>

#include <cmath>

#include "app/study/MeasuredCsv.h"
#include "app/study/MeasuredResults.h"
#include "app/study/MeasuredRun.h"
#include "app/window/ColorShape.h"
#include "app/window/FileDialogs.h"
#include "app/window/MainWindow.h"
#include "app/window/BackgroundRun.h"
#include "app/window/PageControls.h"
#include "app/window/RunStages.h"
#include "app/window/SystemHelpers.h"
#include "app/window/Texts.h"
#include "app/window/WidgetText.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FileReplace.h"
#include "plot/VelaGraphic.h"

using namespace WindowText;

namespace {

QString Number(double x) { return std::isfinite(x) ? QString::number(x, 'g', 3) : QStringLiteral("—"); }

}  // namespace

void TfmMain::SetUpMeasured() {
    // Beside "Экспорт результатов…", before the separator above "Выход".
    const QList<QAction*> file = Menu.miFile->actions();
    QAction* const next = file.value(file.indexOf(Menu.miExport) + 1);
    Menu.miApplyMeasured = new QAction(Utf8Text(kMenuApplyMeasured), Menu.miFile);
    Menu.miExportEstimates = new QAction(Utf8Text(kMenuExportEstimates), Menu.miFile);
    Menu.miFile->insertActions(next, {Menu.miApplyMeasured, Menu.miExportEstimates});
    connect(Menu.miApplyMeasured, &QAction::triggered, this, &TfmMain::miApplyMeasuredClick);
    connect(Menu.miExportEstimates, &QAction::triggered, this, &TfmMain::miExportEstimatesClick);

    lbInnovation = new QLabel(sbMain);
    sbMain->addWidget(lbInnovation, 1);
    lbInnovation->hide();
    connect(pgMain, &QTabWidget::currentChanged, this, [this] {
        lbInnovation->setVisible(FResults.Measured && pgMain->currentWidget() == Trajectories.tsTraction);
    });
}

void TfmMain::miApplyMeasuredClick() {
    if (!ResultsModelled()) return;
    const std::optional<std::string> file = ExecuteFileDialog(this, dkOpenMeasured, FDialogFolders.OpenStudy(FHomeDir));
    if (file) ApplyMeasured(*file);
}

bool TfmMain::ApplyMeasured(const std::string& file) {
    if (!ResultsModelled()) return false;
    TMeasuredSeries series;
    try {
        series = ReadMeasuredSeries(file, FResults.FStates->Rows());
    } catch (const Exception& e) {
        ShowAppMessage(e.Message(), msWarning);
        return false;
    }
    ClearMeasuredView();
    FCloseAfterRun = false;
    {
        // As a run: on worker threads, the progress window after a while, Esc to stop.
        TRunControl control;
        const TRunInProgress running(FRunControl, control);
        RunWorkInBackground([&] { RunMeasuredPass(std::move(series), FResults, control); }, MeasuredPassStages(),
                            control, this);
    }
    if (FCloseAfterRun) {
        close();
        return false;
    }
    ShowTrackSource();
    if (FResults.MeasuredFailure) {
        ShowAppMessage(FResults.MeasuredFailure->Message, msWarning);
        return false;
    }
    pgMain->setCurrentWidget(Trajectories.tsTraction);
    return true;
}

void TfmMain::miExportEstimatesClick() {
    if (!ResultsModelled()) return;
    if (!FResults.Measured) {
        ShowAppMessage(Cp1251(kNotApplied), msInformation);
        return;
    }
    const std::optional<std::string> file =
        ExecuteFileDialog(this, dkExportEstimates, FDialogFolders.SaveReport(FHomeDir));
    if (!file) return;
    FDialogFolders.ReportChosen(*file);
    // A file that cannot be written reaches the standard error message; an earlier one stays as it was.
    TFileReplacement replacement(*file);
    WriteMeasuredCsv(*FResults.Measured, [&replacement](std::string_view piece) { replacement.Append(piece); });
    replacement.Commit();
}

void TfmMain::ShowTrackSource() {
    TVelaGraphic& top = *Trajectories.grObject;
    const TMeasuredResults* measured = FResults.Measured.get();
    Trajectories.lbGObject->setVisible(!measured);
    Trajectories.shGObject->setVisible(!measured);
    Trajectories.stLegend->setText(Utf8Text(measured ? kMeasuredLegendNote : kLegendNote));
    lbInnovation->setVisible(measured && pgMain->currentWidget() == Trajectories.tsTraction);
    // While the series show, the bound's button is on only where it has estimates there.
    const bool boundOnSeries = measured && measured->Optimal && measured->Optimal->Available();
    QRadioButton* const bound = Trajectories.FTrackButtons[kOptimalChoice];
    if (measured && !boundOnSeries && bound->isChecked()) Trajectories.FTrackButtons[0]->setChecked(true);
    if (measured) bound->setEnabled(boundOnSeries);
    ShowReferenceChoices();
    if (!measured) {
        OfferOptimalChoice();
        top.SetDataMatrix(FTrajectoryData);
        Trajectories.grMeasure->SetDataMatrix(FMeasureTrackData);
        Trajectories.trTrackNumber->setMaximum(FResults.FStates ? FResults.FStates->Cols() - 1 : 0);
        trTrackNumberChange();
        return;
    }
    // The estimate and its band in the pens of the estimate and the band.
    if (!FRealizationColors) FRealizationColors = top.Colors();
    for (int slot = 0; slot + 1 < kCurveSlots; ++slot) top.SetColors(slot, (*FRealizationColors)[slot + 1]);
    const int steps = measured->Steps();
    FMeasuredTrackData = new TMatrix(4, steps, std::string());
    FMeasuredMeasureData = new TMatrix(2, steps, std::string());
    top.SetDataMatrix(FMeasuredTrackData);
    Trajectories.grMeasure->SetDataMatrix(FMeasuredMeasureData);
    Trajectories.trTrackNumber->setValue(0);
    Trajectories.trTrackNumber->setMaximum(measured->Count() - 1);
    ShowMeasuredSeries();
}

void TfmMain::ShowMeasuredSeries() {
    const TMeasuredResults& measured = *FResults.Measured;
    if (!FMeasuredTrackData) return;
    const int j = Trajectories.trTrackNumber->value();
    // The bound's button and a reference's are off while the series show where they have no estimates there.
    const int chosen = SelectedTrackFilter();
    const int filter = chosen < kFilterCount ? chosen : 0;
    const bool optimal = chosen == kOptimalChoice;
    const int reference = chosen >= kReferenceChoice ? chosen - kReferenceChoice : -1;
    const TMatrix& estimates = reference >= 0 ? *measured.References->Filters[reference].Result.Estimates
                               : optimal      ? *measured.Optimal->Result.Estimates
                                              : *measured.Estimates[filter];
    const QString name = Cp1251Text(measured.Names[j]);
    FMeasuredTrackData->SetName(Utf8ToCp1251(Utf8Text(kMeasuredTrackTitle).arg(name).toStdString()));
    FMeasuredMeasureData->SetName(Utf8ToCp1251(Utf8Text(kMeasuredMeasureTitle).arg(name).toStdString()));
    for (int k = 0; k < measured.Steps(); ++k) {
        const double estimate = estimates.GetElement(k, j);
        const double half = reference >= 0 ? measured.ReferenceBandHalfWidth(reference, k)
                            : optimal      ? measured.OptimalBandHalfWidth(k)
                                           : measured.BandHalfWidth(filter, k);
        FMeasuredTrackData->SetElement(0, k, k);
        FMeasuredTrackData->SetElement(1, k, estimate);
        FMeasuredTrackData->SetElement(2, k, estimate + half);
        FMeasuredTrackData->SetElement(3, k, estimate - half);
        FMeasuredMeasureData->SetElement(0, k, k);
        FMeasuredMeasureData->SetElement(1, k, measured.Measurements->GetElement(k, j));
    }
    SetHint(Trajectories.trTrackNumber, Utf8Text(kMeasuredTrackHint).arg(j + 1).arg(name));
    Trajectories.grObject->UpdateReal();
    Trajectories.grMeasure->UpdateReal();

    QString status;
    if (measured.Innovation.empty()) {
        status = Utf8Text(kInnovationUnavailable).arg(name);
    } else {
        const TInnovationCheck& check = measured.Innovation[j];
        status = Utf8Text(kInnovationStatus)
                     .arg(name, Number(check.PValue), Number(check.Statistic), QString::number(measured.Steps()),
                          Number(check.Mean), Number(check.Variance));
        if (check.ChiSquareTail) status += Utf8Text(kChiSquareStatus).arg(Number(*check.ChiSquareTail));
    }
    status += Utf8Text(measured.BandFromValidation ? kBandFromValidation : kBandFromTraining);
    lbInnovation->setText(status);
}

void TfmMain::ClearMeasuredView() {
    if (FRealizationColors)
        for (int slot = 0; slot < kCurveSlots; ++slot)
            Trajectories.grObject->SetColors(slot, (*FRealizationColors)[slot]);
    FRealizationColors.reset();
    if (Trajectories.grObject->DataMatrix() == FMeasuredTrackData) Trajectories.grObject->SetDataMatrix(nullptr);
    if (Trajectories.grMeasure->DataMatrix() == FMeasuredMeasureData) Trajectories.grMeasure->SetDataMatrix(nullptr);
    ReleaseObject(FMeasuredTrackData);
    ReleaseObject(FMeasuredMeasureData);
    Trajectories.lbGObject->setVisible(true);
    Trajectories.shGObject->setVisible(true);
    Trajectories.stLegend->setText(Utf8Text(kLegendNote));
    lbInnovation->hide();
}
