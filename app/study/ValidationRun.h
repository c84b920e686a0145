#pragma once
// The validation pass after a successful run: R2 further realizations from
// the generator exactly where the run's simulation left it, the same draw
// order, and every filter on them with what it fitted on the run's
// realizations frozen. Its faults are its own: they leave no validation
// results and a failure in results.ValidationFailure, and the run's results
// stay.

#include <functional>
#include <memory>
#include <string>

#include "app/study/FilterGroups.h"
#include "app/study/ModellingRun.h"
#include "app/study/OptimalBound.h"
#include "app/study/ReferenceRun.h"
#include "engine/ColumnWork.h"

// makeWork(realizations) gives the threads and worlds the pass runs on;
// enter(stage) is called as each stage begins (RunTexts() texts). What they
// throw, such as a stop request, goes on to the caller. With the bound asked
// for, the bound is computed on the sample too (it fits nothing), with options;
// so are the reference filters with references given, and the filters' own
// variance with the references or the own variance asked for.
void RunValidationPass(const TStudyInput& input, const TSSList& constants, const TTrainedFits& fits,
                       const TOptimalOptions& options, TModellingResults& results,
                       const std::function<std::unique_ptr<TColumnWork>(int realizations)>& makeWork,
                       const TReferenceRunner& references, const std::function<void(const std::string&)>& enter);

// The realizations of the validation sample: R2 as given, else R.
int ValidationIterations(const TStudyInput& input);

// M[x](k) and D[x](k) of a sample's states into mean and variance (N each), on work.
void FillSampleStatistics(TColumnWork& work, const TMatrix& states, TVector& mean, TVector& variance);
