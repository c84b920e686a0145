#pragma once
// The noise structure of a study's system, read off its own compiled formulas:
//   a(X, V) = f(X) + g(X)·V,   b(X, W) = h(X) + r(X)·W.
// f = a(x, 0) and g = a(x, 1) - a(x, 0) (likewise h, r); affinity is checked
// at two further noise values at every point of a table. The formulas are
// compiled afresh, bound to cells of this object and then to the constants in
// list order, exactly as the run binds them, so nothing the run's formulas read
// is written here.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/study/Study.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/FormulaLoop.h"
#include "core/Objects.h"
#include "engine/PointMassFilter.h"

class TAffineNoise {
public:
    // Raises the compiler's errors (the run has compiled the same texts already).
    TAffineNoise(const TStudyInput& input, const TSSList& constants);
    ~TAffineNoise();

    // Whether a or b reads the step number (not a constant named k): their
    // terms then change from step to step.
    bool ReadsStep() const;
    // f, g, h, r of step k at count points from origin (count >= 3), with
    // Prepare() done; or the message why the bound is not available: a formula
    // not affine in its noise, a noise coefficient that vanishes, a fault in a
    // formula. Runs inside the caller's floating-point trap scope.
    std::optional<std::string> Tabulate(int k, double origin, double spacing, int count, TPointMassTable& table);
    // b alone at count points from origin and steps k = 0 .. steps - 1: the
    // reason (without a head) why it is not h + r·W with r nowhere 0 there,
    // or nothing when it is.
    std::optional<std::string> CheckMeasurement(double origin, double spacing, int count, int steps);

private:
    struct TPart;
    std::optional<std::string> Split(const TPart& part, double origin, double spacing, int count, double* base,
                                     double* slope);
    // Split one call per point: finds the first point in order that fails.
    std::optional<std::string> SplitByCalls(const TPart& part, double origin, double spacing, int count, double* base,
                                            double* slope);

    struct TCells;
    struct TCellsDelete {
        void operator()(TCells* cells) const;
    };
    std::unique_ptr<TCells, TCellsDelete> FCells;  // outlives the analyzers' code
    std::unique_ptr<TExpressionAnalyzer> FObject, FMeasure;
    TCompiledFunction FA = nullptr, FB = nullptr;
    // The same code over a table's points without a call per point.
    std::unique_ptr<TFormulaLoop> FObjectLoop, FMeasureLoop;
    std::vector<double> FPoints, FValues[3];
};

// A formula at noise 0 (the base) and its change from noise 0 to 1 (the
// slope), noise being the cell it reads its noise from; noise is left at 1.
struct TAffineParts {
    double Base, Slope;
};
TAffineParts AffineParts(TCompiledFunction formula, double& noise);
