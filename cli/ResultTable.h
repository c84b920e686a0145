#pragma once
// The readable table of a finished run: one row per step with k, M[x], D[x]
// and I[e] of the five filters, or for one filter k, M[x], D[x], M[e], D[e],
// I[e], as the window's results table shows it. Numbers in the system's text form.
// A run with a validation sample gets the same table of the sample after it.

#include <ostream>

#include "app/study/ModellingRun.h"

// filter: -1 for the criteria of all five, 0..4 for one filter in full, OptimalTable
// (cli/FilterNames.h) for the bound with each filter's I[e] over its own,
// ReferenceTables + j for reference filter j in full with its own variance and
// ANEES (the references run on the run's realizations only).
void PrintResultTable(std::ostream& out, const TModellingResults& results, int filter);
