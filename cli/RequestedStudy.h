#pragma once
// The study a run or a sweep of tirlan-batch starts from: the initial study or
// the study file, its counts kept in the spinners' ranges, then the overrides
// of the command line.

#include "app/study/Study.h"
#include "cli/BatchOptions.h"
#include "core/Objects.h"

// Throws TUsageError when more than one output takes standard output, when two
// outputs would write one file, when an output would be written over the study file, when the file cannot be read,
// and when it holds no study. With --structure the study's structural
// functions are the derived ones; a refused derivation throws Exception.
TStudyInput RequestedStudy(const TBatchRequest& request, TSSList& constants);
