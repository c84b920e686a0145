/*
 * Runs a particle filter over the columns of the measurements, one realization each, and returns
 * the posterior means and variances, with error statistics when the states are known.
 * RunParticleFilter first has b checked over the range of the states, then creates the result
 * matrices, and Filter fills them by ranges of columns, each range with its own system and filter.
 * Failures travel as exceptions to RunParticleFilter, which turns the kinds it names into a result
 * that carries only a message and lets others pass.
 */
#include "app/study/ParticleRun.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/study/AffineNoise.h"
#include "app/study/OptimalTexts.h"
#include "app/study/ReferenceTexts.h"
#include "core/TextHelpers.h"
#include "engine/FilterSteps.h"
#include "engine/FormulaPasses.h"
#include "engine/ParticleFilter.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

// Points of the states' range at which b is checked to be affine in W.
constexpr int kCheckedPoints = 257;

// The scalar system on one world's cells and compiled a and b, each over a
// block of particles in one pass. b's base and slope are b(X, 0) and
// b(X, 1) - b(X, 0), as the affinity check reads them (AffineParts).
class TWorldSystem : public TParticleSystem {
public:
    explicit TWorldSystem(const TWorld& world) : FWorld(world) {}
    int StateSize() const override { return 1; }
    int NoiseSize() const override { return 1; }
    void Propagate(int k, const double* states, const double* noises, double* next, int count) override {
        Pass(FWorld, fsA, k, Each(states), Each(noises), next, count);
    }
    // Until the loop, r holds b(X, 1), and the subtraction leaves the slope in place, so h must be
    // complete first and must not overlap r. With b = 2X + 3W at X = 5, h = 10 and r = 13 - 10 =
    // 3.
    void Measurement(int k, const double* states, double* h, double* r, int count) override {
        static constexpr double kZero = 0.0, kOne = 1.0;
        Pass(FWorld, fsB, k, Each(states), Same(kZero), h, count);
        Pass(FWorld, fsB, k, Each(states), Same(kOne), r, count);
        for (int i = 0; i < count; ++i) r[i] -= h[i];
    }

private:
    TWorld FWorld;
};

struct TUnavailable {
    std::string Reason;
};

// Reads states even when options.StatesUnknown is set, and needs at least one element, since both
// extremes are dereferenced. The 257 points span 256 intervals: a range of -4 to 4 gives a spacing
// of 8 / 256 = 0.03125.
void CheckMeasurement(const TStudyInput& input, const TSSList& constants, const TMatrix& states) {
    const double* data = states.Data();
    const auto [low, high] = std::minmax_element(data, data + static_cast<std::size_t>(states.Rows()) * states.Cols());
    TAffineNoise noise(input, constants);
    if (auto reason =
            noise.CheckMeasurement(*low, (*high - *low) / (kCheckedPoints - 1), kCheckedPoints, states.Rows()))
        throw TUnavailable{*reason};
}

void Filter(TColumnWork& work, const TMatrix& measurements, const TParticleOptions& options, TMatrix& estimates,
            TMatrix& variances) {
    const TPrior& prior = options.Prior;
    const int n = measurements.Rows();
    const std::size_t r = estimates.Cols(), ry = measurements.Cols();
    const double* const y = measurements.Data();
    double* const est = estimates.Data();
    double* const own = variances.Data();
    work.ForColumns(estimates.Cols(), [&](const TWorld& world, int first, int last) {
        TWorldSystem system(world);
        TParticleFilter filter(system, options.Particles, {{prior.Mean}, {std::sqrt(prior.Variance)}});
        for (int i = first; i < last; ++i) {
            // The key holds the column's own index, not its range, so how the columns are split
            // does not change it. The filter is reused, so each column must start anew before its
            // steps, which run in order from k = 0.
            filter.Start({options.Seed, options.Sample, static_cast<uint32_t>(i)});
            for (int k = 0; k < n; ++k) {
                filter.Step(k, y[k * ry + i]);
                // Row by row storage: with r = 3, step 2 of column 1 is element 7. Different
                // columns never write the same element.
                est[k * r + i] = filter.Mean()[0];
                own[k * r + i] = filter.Variance()[0];
            }
        }
    });
    // The writes above went through raw pointers, so the flags are set by hand, once, after the
    // columns are done.
    estimates.Modified = true;
    variances.Modified = true;
}

TReferenceResult Unavailable(const std::string& reason) {
    TReferenceResult reference;
    reference.Unavailable = ReferenceTexts().ParticleHead + reason;
    return reference;
}

}  // namespace

TReferenceResult RunParticleFilter(const TStudyInput& input, const TSSList& constants, TColumnWork& work,
                                   const TMatrix& states, const TMatrix& measurements,
                                   const TParticleOptions& options) {
    const TReferenceTexts& t = ReferenceTexts();
    TFloatingPointTraps traps;
    TReferenceResult reference;
    try {
        CheckMeasurement(input, constants, states);
        const int n = measurements.Rows(), r = measurements.Cols();
        CreateFilterResult(reference.Result, n, r, TMatrixFill::flWrittenBeforeRead);
        reference.OwnVariance = std::make_unique<TMatrix>(n, r, std::string(), TMatrixFill::flWrittenBeforeRead);
        Filter(work, measurements, options, *reference.Result.Estimates, *reference.OwnVariance);
        // The errors need true states, so without them only the means and variances are returned.
        if (options.StatesUnknown) return reference;
        ComputeErrorStatistics(work, reference.Result, states);
        reference.Consistency = ComputeConsistency(states, *reference.Result.Estimates, *reference.OwnVariance);
    } catch (const TUnavailable& unavailable) {
        return Unavailable(unavailable.Reason);
    } catch (const EParticleNoiseVanishes& vanishes) {
        // Particles can land between or beyond the points checked at the start, so the step itself
        // can still meet a vanishing noise coefficient.
        return Unavailable(
            FormatText(t.ParticleVanishes, {ShortNumberText(vanishes.X), std::to_string(vanishes.Step)}));
    } catch (const EMathError&) {
        return Unavailable(FormatText(t.ParticleFault, {MathFaultText(std::current_exception())}));
    } catch (const std::bad_alloc&) {
        return Unavailable(FormatText(t.ParticleMemory, {std::to_string(options.Particles)}));
    } catch (const EOutOfMemory&) {
        return Unavailable(FormatText(t.ParticleMemory, {std::to_string(options.Particles)}));
    }
    return reference;
}
