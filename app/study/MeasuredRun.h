#pragma once
// The filters of a finished run on measured series: the validation pass
// pointed at data whose states are unknown. Each of the five filters runs with
// everything it fitted on the run's realizations frozen, on the run's own
// formulas and constants (results.Trained), whatever the caller holds by now;
// nothing that needs the states is computed. Then the AOF's innovations check
// every series against the same statistic of the run's realizations. With the
// run's reference filters they run on the series too: from the training prior,
// the particle filter's draws keyed by the series. All of it on the engine
// that computed the run; on the vector engine a pass that fails is run again
// by the exact engine, whose failure (or results) it reports.

#include "app/study/MeasuredSeries.h"
#include "app/study/ModellingRun.h"

// Needs complete results. Replaces results.Measured: on success with the
// series' results, on a failure (a fault, a stop) with nothing and
// results.MeasuredFailure saying what and where; the run's results stay.
void RunMeasuredPass(TMeasuredSeries series, TModellingResults& results, TRunControl& control);
