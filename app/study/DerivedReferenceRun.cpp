#include "app/study/DerivedReferenceRun.h"

#include "app/study/ReferenceTexts.h"
#include "app/study/RunFailure.h"
#include "app/study/RunWorlds.h"
#include "engine/FilterFits.h"
#include "engine/Filters.h"
#include "platform/FloatingPoint.h"
#include "platform/StopSignal.h"

namespace {

struct TUnavailable {
    std::string Reason;
};

void Filter(const TReferenceInputs& in, const TDerivedStructure& derived, int index, TFormulaEngine engine,
            TReferenceResult& reference) {
    // The derived functions in place of the study's, compiled for every thread's world.
    std::string formulaText;
    TRunWorlds worlds(static_cast<int>(in.RunWorlds.size()), engine);
    try {
        for (int f = fiTau; f <= fiG; ++f) {
            formulaText = derived.Formulas[f - fiTau];
            worlds.Compile(f, formulaText, in.Constants, [] {});
        }
    } catch (const TStopRequest&) {
        throw;
    } catch (...) {
        const auto failure = DescribeRunFailure(std::current_exception(), ReferenceTexts().Stages[index], formulaText);
        if (!failure) throw;
        throw TUnavailable{failure->Message};
    }
    const int n = in.Measurements.Rows(), r = in.Measurements.Cols();
    CreateFilterResult(reference.Result, n, r, TMatrixFill::flWrittenBeforeRead);
    reference.OwnVariance = std::make_unique<TMatrix>(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
    // The AOF fits nothing but its prior; replayed, it traces its own variance.
    TFilterFits fits;
    fits.Prior = in.Prior;
    TFilterTrace trace;
    trace.Variance = reference.OwnVariance.get();
    const std::unique_ptr<TColumnWork> work = in.MakeWork(worlds.Worlds(), r);
    RunAOFIn(*work, in.States, in.Measurements, *reference.Result.Estimates, TFitLog::Replaying(fits, &trace));
    reference.OwnVariance->Modified = true;
    if (in.StatesUnknown) return;
    ComputeErrorStatistics(*work, reference.Result, in.States);
    reference.Consistency = ComputeConsistency(in.States, *reference.Result.Estimates, *reference.OwnVariance);
}

TReferenceResult RunOn(TFormulaEngine engine, const TReferenceInputs& in, const TDerivation& derivation, int index) {
    const TReferenceTexts& t = ReferenceTexts();
    TFloatingPointTraps traps;
    TReferenceResult reference;
    try {
        const TDerivedStructure derived = DeriveStructure(in.Input, in.Constants, derivation, false);
        if (!derived.Refusal.empty()) throw TUnavailable{derived.Refusal};
        Filter(in, derived, index, engine, reference);
        return reference;
    } catch (const TUnavailable& unavailable) {
        reference = TReferenceResult{};
        reference.Unavailable = t.Heads[index] + unavailable.Reason;
    } catch (const TStopRequest&) {
        throw;
    } catch (...) {
        const auto failure = DescribeRunFailure(std::current_exception(), t.Stages[index], {});
        if (!failure) throw;
        reference = TReferenceResult{};
        reference.Unavailable = t.Heads[index] + failure->Message;
    }
    return reference;
}

}  // namespace

TReferenceResult RunDerivedReference(const TReferenceInputs& in, const TDerivation& derivation, int index) {
    const TFormulaEngine engine = in.Input.Engine;
    TReferenceResult reference = RunOn(engine, in, derivation, index);
    // The vector engine's values differ from the exact engine's in the last
    // digits, and so would the arguments a fault is met at: the exact engine
    // runs a reference that is not available again, and its result is the reference's.
    if (engine == feVector && !reference.Available()) reference = RunOn(feX87, in, derivation, index);
    return reference;
}
