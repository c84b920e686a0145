// Part of TfmMain: the trajectory view. One realization's state with a filter's
// estimate and the band x(k) +- 2 sqrt(D[e](k)) above, its measurements below.
// The two matrices are made once per run and overwritten afterwards.
#include <QSlider>

#include <cmath>

#include "app/window/MainWindow.h"
#include "app/window/PageControls.h"
#include "app/window/Texts.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

// Fills both matrices for the realization the track bar stands on, then shows them. A measured
// series goes to ShowMeasuredSeries, and before a run has left states nothing happens.
void TfmMain::trTrackNumberChange() {
    if (FResults.Measured) return ShowMeasuredSeries();
    const TMatrix* states = FResults.FStates;
    if (!states) return;
    const int steps = states->Rows();
    // Only the first pointer is tested, so the two matrices must be created and dropped together.
    // Their length is fixed here: results with another number of steps need both pointers null
    // first.
    const bool fresh = FTrajectoryData == nullptr;
    if (fresh) {
        FTrajectoryData = new TMatrix(5, steps, Cp1251(WindowText::kTrajectoryTitle));
        FMeasureTrackData = new TMatrix(2, steps, Cp1251(WindowText::kMeasureTrackTitle));
    }
    const int i = Trajectories.trTrackNumber->value();
    const FilterResult* chosen = ChosenResult(SelectedTrackFilter());
    // The fallback to filter 0 keeps the reference below valid when the selection has no result.
    if (!chosen) chosen = &FResults.Filter(0);
    const FilterResult& filter = *chosen;
    for (int k = 0; k < steps; ++k) {
        const double x = states->GetElement(k, i);
        FTrajectoryData->SetElement(0, k, k);
        FTrajectoryData->SetElement(1, k, x);
        FMeasureTrackData->SetElement(0, k, k);
        FMeasureTrackData->SetElement(1, k, FResults.FMeasurements->GetElement(k, i));
        // For example, an error variance of 0.25 gives a half-width of 1, so x = 3 is drawn
        // between 4 and 2.
        const double band = 2 * std::sqrt(filter.ErrorVariance->GetElement(k));
        FTrajectoryData->SetElement(2, k, filter.Estimates->GetElement(k, i));
        FTrajectoryData->SetElement(3, k, x + band);
        FTrajectoryData->SetElement(4, k, x - band);
    }
    // The track bar counts from 0 and the hint from 1.
    const QString hint = QString::fromUtf8(WindowText::kTrackHint).replace("%d", QString::number(i + 1));
    SetHint(Trajectories.trTrackNumber, hint);
    if (fresh) {
        Trajectories.grObject->SetDataMatrix(FTrajectoryData);
        Trajectories.grMeasure->SetDataMatrix(FMeasureTrackData);
    } else {
        Trajectories.grObject->UpdateReal();
        Trajectories.grMeasure->UpdateReal();
    }
}
