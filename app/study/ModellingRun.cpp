#include "app/study/ModellingRun.h"

#include <array>
#include <memory>
#include <tuple>

#include "app/study/InputCheck.h"
#include "app/study/OptimalTexts.h"
#include "app/study/RunFailure.h"
#include "app/study/RunTexts.h"
#include "compiler/ExpressionAnalyzer.h"
#include "engine/Filters.h"
#include "engine/ModelVariables.h"
#include "engine/Random.h"
#include "engine/Simulation.h"
#include "engine/Statistics.h"
#include "platform/FloatingPoint.h"

namespace {

// The two names of each formula and their cells, in compiling order.
struct TFormulaVariables {
    const char* First;
    double TModelVariables::*FirstCell;
    const char* Second;
    double TModelVariables::*SecondCell;
};
constexpr std::array<TFormulaVariables, FormulaCount> kVariables{{
    {"X", &TModelVariables::X, "V", &TModelVariables::V},
    {"X", &TModelVariables::X, "W", &TModelVariables::W},
    {"Z", &TModelVariables::Z, "P", &TModelVariables::P},
    {"Z", &TModelVariables::Z, "P", &TModelVariables::P},
    {"S", &TModelVariables::S, "Q", &TModelVariables::Q},
    {"S", &TModelVariables::S, "Q", &TModelVariables::Q},
    {"S", &TModelVariables::S, "Q", &TModelVariables::Q},
}};

using TCompilers = std::array<std::unique_ptr<TExpressionAnalyzer>, FormulaCount>;
using TFormulas = std::array<TCompiledFunction, FormulaCount>;

// A stop request met at a check; reported as a failure at the stage it ended.
struct TRunStopped {};

// What a failure needs to be reported: where the run was. Entering a stage
// shows it to the caller and is where a stop request takes effect.
struct TProgress {
    std::string Stage;
    std::string FormulaText;
    TRunControl* Control = nullptr;

    void Enter(const std::string& stage) {
        Stage = stage;
        if (!Control) return;
        Control->Stage.store(&stage);
        if (Control->StopRequested.load()) throw TRunStopped{};
    }
};

// The window and the command line check the counts before they call; a run
// that gets them anyway refuses them in the words of those checks.
std::optional<TRunFailure> RefuseCounts(const TStudyInput& input) {
    const TRunTexts& t = RunTexts();
    for (const auto& [count, name, low, high] :
         {std::tuple{input.Steps, &t.StepsField, NormalLimits.StepsMin, NormalLimits.StepsMax},
          std::tuple{input.Iterations, &t.IterationsField, NormalLimits.IterationsMin, NormalLimits.IterationsMax}})
        if (auto warning = CheckIntegerField(std::to_string(count), *name, low, high, ClosedInterval))
            return TRunFailure{t.Initialization, *warning};
    return std::nullopt;
}

// Each formula's names go to their cells first, then every constant in list
// order: a later binding of a name replaces an earlier one.
TFormulas CompileFormulas(const TStudyInput& input, const TSSList& constants, TCompilers& compilers,
                          TProgress& progress) {
    TModelVariables& cells = ModelVariables();
    TFormulas code{};
    for (int f = 0; f < FormulaCount; ++f) {
        progress.Enter(RunTexts().Compiling[f]);
        progress.FormulaText = input.Formulas[f];
        compilers[f] = std::make_unique<TExpressionAnalyzer>(progress.FormulaText);
        TExpressionAnalyzer& compiler = *compilers[f];
        compiler.BindVariable(kVariables[f].First, &(cells.*kVariables[f].FirstCell));
        compiler.BindVariable(kVariables[f].Second, &(cells.*kVariables[f].SecondCell));
        for (int c = 0; c < constants.Count(); ++c)
            if (auto* constant = dynamic_cast<TScalar*>(constants.Items(c)))
                compiler.BindVariable(constant->Name(), &constant->Value);
        code[f] = compiler.Compile();
    }
    return code;
}

void RunFilters(const TFormulas& code, TModellingResults& results, TProgress& progress) {
    const TMatrix& states = *results.FStates;
    const TMatrix& measurements = *results.FMeasurements;
    const auto [tau, theta, h, F, G] =
        std::array{code[fiTau], code[fiTheta], code[fiH], code[fiF], code[fiG]};
    for (int index = 0; index < FilterCount; ++index) {
        progress.Enter(RunTexts().Filters[index]);
        FilterResult& record = results.Filter(index);
        CreateFilterResult(record, states.Rows(), states.Cols());
        TMatrix& estimates = *record.Estimates;
        switch (index) {
        case 0: RunAOF(states, measurements, tau, theta, h, F, G, estimates); break;
        case 1: RunMAOF(states, measurements, tau, theta, h, F, G, estimates); break;
        case 2: RunDUOF(states, measurements, code[fiObject], code[fiMeasure], estimates); break;
        case 3: RunFOS(states, measurements, tau, theta, h, F, G, estimates); break;
        case 4: RunMFOS(states, measurements, tau, theta, h, F, G, estimates); break;
        }
        ComputeErrorStatistics(record, states);
    }
}

// The bound's own failures are its message; the five filters' results stay as they are.
void RunOptimalBound(const TStudyInput& input, const TSSList& constants, TModellingResults& results,
                     TProgress& progress) {
    progress.Enter(OptimalTexts().Stage);
    TOptimalOptions options;
    if (progress.Control) {
        options.Threads = progress.Control->Threads;
        options.StopRequested = &progress.Control->StopRequested;
    }
    results.Optimal = std::make_unique<TOptimalBound>(
        ComputeOptimalBound(input, constants, *results.FStates, *results.FMeasurements, options));
}

void BuildPlotData(TModellingResults& results, TProgress& progress) {
    const TRunTexts& t = RunTexts();
    const int n = results.FStates->Rows();
    progress.Enter(t.DispersionPlot);
    results.DispersionData = new TMatrix(2, n, t.DispersionTitle);
    for (int k = 0; k < n; ++k) {
        results.DispersionData->SetElement(0, k, k);
        results.DispersionData->SetElement(1, k, results.FStateVariance->GetElement(k));
    }
    progress.Enter(t.CriteriaPlot);
    const bool bound = results.Optimal && results.Optimal->Available();
    const int curves = FilterCount + (bound ? 1 : 0);
    results.CriteriaData = new TMatrix(1 + curves, n, t.CriteriaTitle);
    for (int k = 0; k < n; ++k) results.CriteriaData->SetElement(0, k, k);
    for (int index = 0; index < curves; ++index) {
        const FilterResult& record = index < FilterCount ? results.Filter(index) : results.Optimal->Result;
        for (int k = 0; k < n; ++k) {
            const double mean = record.MeanError->GetElement(k);
            results.CriteriaData->SetElement(1 + index, k, mean * mean + record.ErrorVariance->GetElement(k));
        }
    }
}

void Run(const TStudyInput& input, const TSSList& constants, TModellingResults& results, TCompilers& compilers,
         TProgress& progress) {
    FloatingPointTraps traps;
    const int n = input.Steps, r = input.Iterations;
    results.FStates = new TMatrix(n, r, std::string());
    results.FMeasurements = new TMatrix(n, r, std::string());
    if (input.Fixing)
        RandomState = 0;
    else
        RandomizeFromClock();

    const TFormulas code = CompileFormulas(input, constants, compilers, progress);

    progress.Enter(RunTexts().Simulation);
    SimulateSystem(StdGaussRandom, code[fiObject], StdGaussRandom, code[fiMeasure], StdGaussRandom, *results.FStates,
                   *results.FMeasurements);
    results.FStateMean = new TVector(n, std::string());
    FillRowMeans(*results.FStates, *results.FStateMean);
    results.FStateVariance = new TVector(n, std::string());
    FillRowVariances(*results.FStates, *results.FStateVariance);

    RunFilters(code, results, progress);
    if (input.Optimal) RunOptimalBound(input, constants, results, progress);
    BuildPlotData(results, progress);
}

}  // namespace

std::optional<TRunFailure> RunModelling(const TStudyInput& input, const TSSList& constants,
                                        TModellingResults& results) {
    TRunControl control;
    return RunModelling(input, constants, results, control);
}

std::optional<TRunFailure> RunModelling(const TStudyInput& input, const TSSList& constants,
                                        TModellingResults& results, TRunControl& control) {
    results.Clear();
    if (auto refused = RefuseCounts(input)) return refused;

    // The compilers outlive every call of their code and go last, whatever happens.
    TCompilers compilers;
    TProgress progress{RunTexts().Initialization, std::string(), &control};
    try {
        progress.Enter(RunTexts().Initialization);
        Run(input, constants, results, compilers, progress);
        return std::nullopt;
    } catch (const TRunStopped&) {
        results.Clear();
        return TRunFailure{progress.Stage, RunTexts().Stopped};
    } catch (...) {
        // Results are complete or absent.
        results.Clear();
        std::optional<TRunFailure> failure =
            DescribeRunFailure(std::current_exception(), progress.Stage, progress.FormulaText);
        if (!failure) throw;
        return failure;
    }
}
