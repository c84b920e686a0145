#pragma once
// The filters' estimates on measured series as a long CSV table (app/study/CsvText.h),
// the same for the window's export and tirlan-batch --estimates: a heading row
// "series", "k", "y", "filter", "estimate", "own_variance", "band_low",
// "band_high", then one row per series, step and filter, in that order of
// nesting; the available reference filters follow the five when the run had them. own_variance is empty for a filter without one; the band is the
// estimate +- 2 sqrt(D[e](k)). Numbers have 17 significant digits and "."
// whatever the locale.

#include <functional>
#include <string>
#include <string_view>

#include "app/study/MeasuredResults.h"

// The table piece by piece (the heading, then one series at a time), so that a
// table of many series never has to be held whole.
void WriteMeasuredCsv(const TMeasuredResults& measured, const std::function<void(std::string_view)>& append);
