#pragma once
// The results of a finished run as a CSV table (app/study/CsvText.h), the same
// for the window's export and tirlan-batch --csv: a heading row, then one row
// per step with k, M[x], D[x] and, for each filter in the window's order,
// M[e], D[e] and I[e]. Numbers have 17 significant digits and "." whatever the
// locale, so they read back to the very doubles of the run.
//
// Headings: "k", "M[x]", "D[x]", "M[e] AOF", "D[e] AOF", "I[e] AOF", ...,
// "I[e] MFOS", then "M[e] OPT", "D[e] OPT", "I[e] OPT" when the run had the
// optimal-filter bound and it was available; then the same of each available
// reference filter ("M[e] PF", ...) when the run had them; then, when the run had a
// validation sample, the same columns of that sample with " val" added
// ("M[x] val", ..., "I[e] MFOS val", and its own bound's "M[e] OPT val", ...).

#include <string>
#include <string_view>
#include <vector>

#include "app/study/ModellingRun.h"

// One filter's error statistics per step, under the key files name it by.
struct TErrorSeries {
    std::string_view Key;
    const TVector& MeanError;
    const TVector& ErrorVariance;
    std::vector<double> Criterion;  // I[e](k), as the criteria plot shows it
};

// The filters of complete results, in the window's order, then the bound and
// the reference filters that were available.
std::vector<TErrorSeries> ErrorSeries(const TModellingResults& results);

// The whole table of complete results.
std::string ResultsCsv(const TModellingResults& results);
