/*
 * Finds base and slope of the two noise formulas by running their compiled code at chosen noise
 * values and testing a straight line through the results. The constructor compiles both formulas
 * against one block of cells. Tabulate and CheckMeasurement then set the step cell and pass a
 * formula to Split, which runs it over all points and falls back to SplitByCalls on a math fault.
 * The cells and scratch vectors are overwritten by every tabulation, so one object can serve only
 * one thread at a time.
 */
#include "app/study/AffineNoise.h"

#include <cmath>

#include "app/study/ConstantCells.h"
#include "app/study/OptimalTexts.h"
#include "core/Matrix.h"
#include "core/TextHelpers.h"
#include "platform/Exceptions.h"
#include "platform/LowMemory.h"

struct TAffineNoise::TCells {
    double X = 0.0, V = 0.0, W = 0.0, K = 0.0;
    int32_t PowerScratch = 0;  // the powers' own cell: threads tabulate at once
};

// The cells are built by placement new in memory from LowAllocate, so the destructor is called by
// hand and the block returned through LowFree; a plain delete would hand it to the wrong
// allocator.
void TAffineNoise::TCellsDelete::operator()(TCells* cells) const {
    cells->~TCells();
    LowFree(cells);
}

namespace {

// Noise values of the affinity check, besides 0 and 1.
constexpr double kCheckNoises[] = {-1.5, 2.5};
// Rounding of a formula's own arithmetic stays far below this, relative to its terms.
constexpr double kAffineTolerance = 1e-8;

std::unique_ptr<TExpressionAnalyzer> CompileBound(const std::string& text, const char* variable, double* x,
                                                  double* noise, double* step, int32_t* powerScratch,
                                                  const TSSList& constants) {
    auto analyzer = std::make_unique<TExpressionAnalyzer>(text);
    analyzer->BindVariable("X", x);
    analyzer->BindVariable(variable, noise);
    analyzer->BindVariable("K", step);
    // Bound after the cells, so that a constant named K takes that name over from the step cell.
    analyzer->BindVariables(ConstantCells(constants));
    analyzer->BindPowerScratch(powerScratch);
    return analyzer;
}

std::unique_ptr<TFormulaLoop> Loop(const TExpressionAnalyzer& analyzer, double* x, double* noise) {
    return std::make_unique<TFormulaLoop>(TCodeBytes(analyzer.Code(), analyzer.Code() + analyzer.CodeSize()), x, noise);
}

}  // namespace

TAffineNoise::TAffineNoise(const TStudyInput& input, const TSSList& constants)
    : FCells(new (LowAllocate(sizeof(TCells))) TCells{}) {
    FObject = CompileBound(input.Formulas[fiObject], "V", &FCells->X, &FCells->V, &FCells->K, &FCells->PowerScratch,
                           constants);
    FA = FObject->Compile();
    FMeasure = CompileBound(input.Formulas[fiMeasure], "W", &FCells->X, &FCells->W, &FCells->K, &FCells->PowerScratch,
                            constants);
    FB = FMeasure->Compile();
    // The loops take a copy of the code bytes, so they can be made only after both Compile calls.
    FObjectLoop = Loop(*FObject, &FCells->X, &FCells->V);
    FMeasureLoop = Loop(*FMeasure, &FCells->X, &FCells->W);
}

// Asks for the cell's address, not the letter K, which may stand for a constant.
bool TAffineNoise::ReadsStep() const { return FObject->ReadsCell(&FCells->K) || FMeasure->ReadsCell(&FCells->K); }

// The analyzers are released first; FCells is the first member declared and so the last destroyed,
// which keeps the cells alive as long as code that points to them.
TAffineNoise::~TAffineNoise() {
    FObject.reset();
    FMeasure.reset();
}

// For 3 + 2·V the calls give 3 and 5, hence base 3 and slope 2. V·V gives 0 and 1 and would pass
// for slope 1, so two noise values alone do not prove a formula affine.
TAffineParts AffineParts(TCompiledFunction formula, double& noise) {
    noise = 0.0;
    const double base = CallCompiled(formula);
    noise = 1.0;
    return {base, CallCompiled(formula) - base};
}

// Loop and Name are references: a part must not outlive the loop and the text it was made from.
struct TAffineNoise::TPart {
    TCompiledFunction Formula;
    const TFormulaLoop& Loop;
    double* Noise;
    const std::string& Name;
    const char* NoiseName;
};

// base and slope at each point, or the reason why the formula is not affine
// in its noise with a slope nowhere 0 there. The formula runs over all points
// at each noise value; a fault is found again one call at a time, so that the
// message names the first point in order, as the calls would.
std::optional<std::string> TAffineNoise::Split(const TPart& part, double origin, double spacing, int count,
                                               double* base, double* slope) {
    const TOptimalTexts& t = OptimalTexts();
    FPoints.resize(count);
    for (int i = 0; i < count; ++i) FPoints[i] = origin + i * spacing;
    for (std::vector<double>& values : FValues) values.resize(count);
    try {
        // Noise 0 writes straight into base; the runs at noise 1 and at the two check values go to
        // FValues[0], [1] and [2], hence the index c + 1 below.
        static constexpr double kNoises[] = {0.0, 1.0, kCheckNoises[0], kCheckNoises[1]};
        double* const out[] = {base, FValues[0].data(), FValues[1].data(), FValues[2].data()};
        for (int n = 0; n < 4; ++n) part.Loop.Run(FPoints.data(), 1, &kNoises[n], 0, out[n], count);
    } catch (const EMathError&) {
        // Whatever the interrupted runs left in base is overwritten here, point by point.
        return SplitByCalls(part, origin, spacing, count, base, slope);
    }
    for (int i = 0; i < count; ++i) {
        slope[i] = FValues[0][i] - base[i];
        for (int c = 0; c < 2; ++c) {
            const double v = kCheckNoises[c];
            const double scale = std::fabs(base[i]) + std::fabs(slope[i] * v);
            // The negated comparison also rejects NaN, which a plain "greater than" would let
            // through. With base 3, slope 2 and noise 2.5 the line gives 8, the scale is 3 + 5 =
            // 8, and a deviation up to 8e-8 is accepted.
            if (!(std::fabs(FValues[c + 1][i] - (base[i] + slope[i] * v)) <= kAffineTolerance * scale))
                return FormatText(t.NotAffine, {part.Name, part.NoiseName, ShortNumberText(FPoints[i])});
        }
    }
    // A slope of 0 passes here; both callers look for it themselves.
    return std::nullopt;
}

std::optional<std::string> TAffineNoise::SplitByCalls(const TPart& part, double origin, double spacing, int count,
                                                      double* base, double* slope) {
    const TOptimalTexts& t = OptimalTexts();
    for (int i = 0; i < count; ++i) {
        const double x = origin + i * spacing;
        // X is set once per point, while the noise cell changes four times: 0 and 1 in
        // AffineParts, then the two check values.
        FCells->X = x;
        try {
            const TAffineParts parts = AffineParts(part.Formula, *part.Noise);
            for (double v : kCheckNoises) {
                *part.Noise = v;
                const double value = CallCompiled(part.Formula);
                const double scale = std::fabs(parts.Base) + std::fabs(parts.Slope * v);
                if (!(std::fabs(value - (parts.Base + parts.Slope * v)) <= kAffineTolerance * scale))
                    return FormatText(t.NotAffine, {part.Name, part.NoiseName, ShortNumberText(x)});
            }
            base[i] = parts.Base;
            slope[i] = parts.Slope;
        } catch (const EMathError&) {
            return FormatText(t.FormulaFault, {MathFaultText(std::current_exception()), part.Name, ShortNumberText(x)});
        }
    }
    return std::nullopt;
}

std::optional<std::string> TAffineNoise::Tabulate(int k, double origin, double spacing, int count,
                                                  TPointMassTable& table) {
    // Must precede Split, because the compiled code reads the step from this cell.
    FCells->K = k;
    const TOptimalTexts& t = OptimalTexts();
    table.Origin = origin;
    table.Spacing = spacing;
    table.F.resize(count);
    table.G.resize(count);
    table.H.resize(count);
    table.R.resize(count);
    const TPart parts[] = {{FA, *FObjectLoop, &FCells->V, t.ObjectFormula, "V"},
                           {FB, *FMeasureLoop, &FCells->W, t.MeasureFormula, "W"}};
    // Base and slope columns in the order of parts: F and G from the first formula, H and R from
    // the second.
    std::vector<double>* columns[][2] = {{&table.F, &table.G}, {&table.H, &table.R}};
    for (int p = 0; p < 2; ++p)
        if (auto reason = Split(parts[p], origin, spacing, count, columns[p][0]->data(), columns[p][1]->data()))
            return t.Head + *reason;
    // Runs after both splits, so a formula that is not affine is reported ahead of a vanishing
    // coefficient.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < count; ++i)
            if ((*columns[p][1])[i] == 0.0)
                return OptimalUnavailable(t.Vanishes, {parts[p].NoiseName, parts[p].Name, ShortNumberText(table.X(i))});
    // Reached only with all four columns filled and no zero in G or R.
    table.Prepare();
    return std::nullopt;
}

std::optional<std::string> TAffineNoise::CheckMeasurement(double origin, double spacing, int count, int steps) {
    const TOptimalTexts& t = OptimalTexts();
    const TPart part{FB, *FMeasureLoop, &FCells->W, t.MeasureFormula, "W"};
    std::vector<double> base(count), slope(count);
    // Each step is split and searched for zeros before the next, so the message concerns the
    // earliest failing step. With steps = 0 nothing is evaluated and the check passes.
    for (int k = 0; k < steps; ++k) {
        FCells->K = k;
        if (auto reason = Split(part, origin, spacing, count, base.data(), slope.data())) return reason;
        for (int i = 0; i < count; ++i)
            if (slope[i] == 0.0)
                return FormatText(t.Vanishes, {part.NoiseName, part.Name, ShortNumberText(origin + i * spacing)});
    }
    return std::nullopt;
}
