#pragma once
// The five filters in run order and what the system says and does per filter,
// so that the run, the views, the report, tirlan-batch and the bench take it
// from here. Texts are in code page 1251, as everywhere inside the system.

#include <array>
#include <string>
#include <string_view>

#include "engine/Filters.h"

inline constexpr int kFilterCount = 5;

// A filter on the work's worlds: the DUOF calls a and b, the others tau ... G.
using TFilterRun = void (*)(TColumnWork& work, const TMatrix& states, const TMatrix& measurements, TMatrix& estimates,
                            const TFitLog& log);

struct TFilterFacts {
    // "AOF": CSV and JSON, the command line (ASCII).
    std::string_view Key;
    // "АОФ": the stage names, the trajectory page's buttons.
    std::string Name;
    // "Абсолютно оптимальный фильтр": the results' button, tirlan-batch's table.
    std::string Caption;
    // "aof": the report's arrays meaof, deaof and, of the validation sample, vmeaof, vdeaof.
    std::string_view ReportArrays;
    TFilterRun Run;
    // The criteria data's row 1 + CurveSlot, drawn in the plot's colour slot CurveSlot.
    int CurveSlot;
    // Whether the filter gives its estimate a variance of its own (TFilterTrace::Variance).
    bool OwnVariance = false;
    // Whether it fits the line of the state on its estimate with the line's
    // residual variance as P (TStepFits::StateOnEstimate): 1 by construction
    // on the realizations it was fitted on, a figure of its own on others.
    bool FittedLineVariance = false;
};

const std::array<TFilterFacts, kFilterCount>& FilterTable();

// The optimal-filter bound's curve follows the five.
inline constexpr int kOptimalCurveSlot = kFilterCount;
// The reference filters researchers compare against, after the five and the
// bound, in the order a run computes them. The app's study runs them.
inline constexpr int kReferenceCount = 4;
struct TReferenceFacts {
    std::string_view Key;  // "EKF": CSV and JSON, the command line (ASCII)
    std::string Name;      // "РФК": beside the five's short names
    std::string Caption;   // "Расширенный фильтр Калмана": the tables' titles
    int CurveSlot;         // after the bound's
};
const std::array<TReferenceFacts, kReferenceCount>& ReferenceTable();

// The curve slot of filter 0..4, or of the bound for kFilterCount.
inline int CurveSlot(int index) { return index < kFilterCount ? FilterTable()[index].CurveSlot : kOptimalCurveSlot; }
