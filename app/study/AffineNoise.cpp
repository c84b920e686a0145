#include "app/study/AffineNoise.h"

#include <cmath>

#include "app/study/ConstantCells.h"
#include "app/study/OptimalTexts.h"
#include "core/Matrix.h"
#include "platform/Exceptions.h"
#include "platform/LowMemory.h"

struct TAffineNoise::TCells {
    double X = 0.0, V = 0.0, W = 0.0, K = 0.0;
};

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
                                                  double* noise, double* step, const TSSList& constants) {
    auto analyzer = std::make_unique<TExpressionAnalyzer>(text);
    analyzer->BindVariable("X", x);
    analyzer->BindVariable(variable, noise);
    analyzer->BindVariable("K", step);
    analyzer->BindVariables(ConstantCells(constants));
    return analyzer;
}

}  // namespace

TAffineNoise::TAffineNoise(const TStudyInput& input, const TSSList& constants)
    : FCells(new (LowAllocate(sizeof(TCells))) TCells{}) {
    FObject = CompileBound(input.Formulas[fiObject], "V", &FCells->X, &FCells->V, &FCells->K, constants);
    FA = FObject->Compile();
    FMeasure = CompileBound(input.Formulas[fiMeasure], "W", &FCells->X, &FCells->W, &FCells->K, constants);
    FB = FMeasure->Compile();
}

std::optional<std::string> TAffineNoise::StepDependence() const {
    const TOptimalTexts& t = OptimalTexts();
    if (FObject->ReadsCell(&FCells->K)) return OptimalUnavailable(t.StepDependent, {t.ObjectFormula});
    if (FMeasure->ReadsCell(&FCells->K)) return OptimalUnavailable(t.StepDependent, {t.MeasureFormula});
    return std::nullopt;
}

TAffineNoise::~TAffineNoise() {
    FObject.reset();
    FMeasure.reset();
}

std::optional<std::string> TAffineNoise::Tabulate(double origin, double spacing, int count, TPointMassTable& table) {
    if (auto refused = StepDependence()) return refused;
    const TOptimalTexts& t = OptimalTexts();
    table.Origin = origin;
    table.Spacing = spacing;
    table.F.resize(count);
    table.G.resize(count);
    table.H.resize(count);
    table.R.resize(count);
    struct TPart {
        TCompiledFunction Formula;
        double* Noise;
        std::vector<double>&Base, &Slope;
        const std::string& Name;
        const char* NoiseName;
    };
    const TPart parts[] = {{FA, &FCells->V, table.F, table.G, t.ObjectFormula, "V"},
                           {FB, &FCells->W, table.H, table.R, t.MeasureFormula, "W"}};
    for (const TPart& part : parts) {
        for (int i = 0; i < count; ++i) {
            const double x = table.X(i);
            FCells->X = x;
            try {
                *part.Noise = 0.0;
                const double base = CallCompiled(part.Formula);
                *part.Noise = 1.0;
                const double slope = CallCompiled(part.Formula) - base;
                for (double v : kCheckNoises) {
                    *part.Noise = v;
                    const double value = CallCompiled(part.Formula);
                    const double scale = std::fabs(base) + std::fabs(slope * v);
                    if (!(std::fabs(value - (base + slope * v)) <= kAffineTolerance * scale))
                        return OptimalUnavailable(t.NotAffine, {part.Name, part.NoiseName, ShortNumberText(x)});
                }
                part.Base[i] = base;
                part.Slope[i] = slope;
            } catch (const EMathError&) {
                return OptimalUnavailable(t.FormulaFault,
                                          {MathFaultText(std::current_exception()), part.Name, ShortNumberText(x)});
            }
        }
    }
    for (const TPart& part : parts)
        for (int i = 0; i < count; ++i)
            if (part.Slope[i] == 0.0)
                return OptimalUnavailable(t.Vanishes, {part.NoiseName, part.Name, ShortNumberText(table.X(i))});
    table.Prepare();
    return std::nullopt;
}
