// A filter replayed with what it fitted on other realizations: checked on a
// tiny study worked out by hand in exact fractions, and against the filter's
// own run, which recording must leave bit for bit as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "EngineFormulas.h"
#include "InitialStudy.h"
#include "MatrixRows.h"
#include "engine/Filters.h"
#include "platform/FloatingPoint.h"

namespace {

using namespace formulas;

// h = s, F = Q + 1, G = 1, tau = z, theta = P + 1; a(X, V) = X + V, b(X, W) = X + W.
long double QPlusOne() { return C().Q + 1.0L; }
long double Z() { return C().Z; }
long double PPlusOne() { return C().P + 1.0L; }
long double XPlusV() { return C().X + C().V; }
long double XPlusW() { return C().X + C().W; }

using TFilterCall = std::function<void(const TMatrix&, const TMatrix&, TMatrix&, const TFitLog&)>;

TFilterCall Structural(void (*filter)(const TMatrix&, const TMatrix&, TCompiledFunction, TCompiledFunction,
                                      TCompiledFunction, TCompiledFunction, TCompiledFunction, TMatrix&,
                                      const TFitLog&)) {
    return [filter](const TMatrix& x, const TMatrix& y, TMatrix& est, const TFitLog& log) {
        filter(x, y, Z, PPlusOne, InitialH, QPlusOne, One, est, log);
    };
}

const TFilterCall kDuof = [](const TMatrix& x, const TMatrix& y, TMatrix& est, const TFitLog& log) {
    RunDUOF(x, y, XPlusV, XPlusW, est, log);
};

// Trained on three realizations, two steps: x(0) = 0, 1, 2 gives the prior
// 1, 1 (mean, variance with n - 1). The lines fitted there, replayed on two
// other realizations, give these estimates; fitted afresh on those two the
// lines would pass through both points and give the states themselves.
struct TFrozenCase {
    const char* Name;
    TFilterCall Filter;
    double Expected[2][2];  // validation estimate of x(k) in realization i at [k][i]
};

TEST(FrozenFits, TinyStudyReplaysTheTrainedFitsAsWorkedOutByHand) {
    const auto x = Rows({{0, 1, 2}, {1, 0, 2}}), y = Rows({{0.5, 1, 2.5}, {1, 0.5, 2}});
    const auto xv = Rows({{1, -1}, {2, 0}}), yv = Rows({{1, -1}, {2, -0.5}});
    const TFrozenCase cases[] = {
        // Every realization on its own from the prior: gain 1/2, then 3/5.
        {"AOF", Structural(RunAOF), {{1.0, 0.0}, {8.0 / 5, -3.0 / 10}}},
        // The prediction error on K (y - h) at k = 0: slope 24/13, offset -4/13.
        {"MAOF", Structural(RunMAOF), {{9.0 / 13, -15.0 / 13}, {1805.0 / 728, -127.0 / 182}}},
        {"DUOF", kDuof, {{9.0 / 13, -15.0 / 13}, {1805.0 / 728, -127.0 / 182}}},
        // The state on the estimate at k = 0: slope 24/13, offset -15/13, P = 1/13.
        {"FOS", Structural(RunFOS), {{1.0, 0.0}, {37.0 / 27, -22.0 / 27}}},
        {"MFOS", Structural(RunMFOS), {{9.0 / 13, -15.0 / 13}, {1805.0 / 728, -127.0 / 182}}},
    };
    TFloatingPointTraps traps;
    for (const TFrozenCase& c : cases) {
        TFilterFits fits;
        TMatrix trained(2, 3, ""), replayed(2, 2, ""), refitted(2, 2, "");
        c.Filter(*x, *y, trained, TFitLog::Recording(fits, 2));
        c.Filter(*xv, *yv, replayed, TFitLog::Replaying(fits));
        c.Filter(*xv, *yv, refitted, TFitLog());
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(replayed.GetElement(k, i), c.Expected[k][i], 1e-14) << c.Name << " k=" << k << " i=" << i;
                // Replay must not be a fresh fit: the fresh one differs here in every filter.
                if (k == 1) {
                    EXPECT_NE(replayed.GetElement(k, i), refitted.GetElement(k, i)) << c.Name;
                }
            }
    }
}

// A replay reads nothing of the states: states of signaling NaNs would trap at
// the first use. The AOF and MAOF trace their own variance and the AOF its
// innovations on the way, worked out by hand as above: Q = 1, F = 2, P = 1/2;
// then Q = 3/2, F = 5/2, P = 3/5; the innovations y - s with s the last estimate.
TEST(FrozenFits, ReplayReadsNoStatesAndTracesWhatTheFilterKnowsOfItself) {
    const auto x = Rows({{0, 1, 2}, {1, 0, 2}}), y = Rows({{0.5, 1, 2.5}, {1, 0.5, 2}});
    const auto yv = Rows({{1, -1}, {2, -0.5}});
    const double snan = std::numeric_limits<double>::signaling_NaN();
    const auto unknown = Rows({{snan, snan}, {snan, snan}});
    const TFilterCall filters[] = {Structural(RunAOF), Structural(RunMAOF), kDuof, Structural(RunFOS),
                                   Structural(RunMFOS)};
    const double ownVariance[2] = {0.5, 0.6};
    TFloatingPointTraps traps;
    for (int f = 0; f < 5; ++f) {
        TFilterFits fits;
        TMatrix trained(2, 3, ""), known(2, 2, ""), blind(2, 2, "");
        TMatrix variance(2, 2, ""), innovation(2, 2, ""), innovationVariance(2, 2, "");
        const TFilterTrace trace{&variance, &innovation, &innovationVariance};
        filters[f](*x, *y, trained, TFitLog::Recording(fits, 2));
        filters[f](*x, *yv, known, TFitLog::Replaying(fits));
        filters[f](*unknown, *yv, blind, TFitLog::Replaying(fits, &trace));
        EXPECT_EQ(0, std::memcmp(known.Data(), blind.Data(), sizeof(double) * 4)) << "filter " << f;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 2; ++i) {
                EXPECT_NEAR(f < 2 ? ownVariance[k] : 0.0, variance.GetElement(k, i), 1e-15) << "filter " << f;
                const double expectedInnovation =
                    k == 0 ? yv->GetElement(0, i) - 1 : yv->GetElement(1, i) - known.GetElement(0, i);
                EXPECT_EQ(f == 0 ? expectedInnovation : 0.0, innovation.GetElement(k, i)) << "filter " << f;
                EXPECT_EQ(f == 0 ? (k == 0 ? 2.0 : 2.5) : 0.0, innovationVariance.GetElement(k, i)) << "filter " << f;
            }
    }
}

// Recording changes none of the doubles, and replaying on the very
// realizations the fits came from gives the trained estimates back exactly.
TEST(FrozenFits, RecordingChangesNothingAndReplayOnTheTrainingDataIsTheRun) {
    const int n = 7, r = 200;
    const TInitialStudy study(n, r);
    const TMatrix &states = study.States, &measurements = study.Measurements;
    TFloatingPointTraps traps;
    const auto initial = [](auto filter) {
        return [filter](const TMatrix& x, const TMatrix& y, TMatrix& est, const TFitLog& log) {
            filter(x, y, InitialTau, InitialTheta, InitialH, InitialF, One, est, log);
        };
    };
    const std::pair<const char*, TFilterCall> filters[] = {
        {"AOF", initial(RunAOF)},
        {"MAOF", initial(RunMAOF)},
        {"DUOF", [](const TMatrix& x, const TMatrix& y, TMatrix& est,
                    const TFitLog& log) { RunDUOF(x, y, InitialA, InitialB, est, log); }},
        {"FOS", initial(RunFOS)},
        {"MFOS", initial(RunMFOS)}};
    for (const auto& [name, filter] : filters) {
        TMatrix plain(n, r, ""), recorded(n, r, ""), replayed(n, r, "");
        TFilterFits fits;
        filter(states, measurements, plain, TFitLog());
        filter(states, measurements, recorded, TFitLog::Recording(fits, n));
        filter(states, measurements, replayed, TFitLog::Replaying(fits));
        EXPECT_EQ(0, std::memcmp(plain.Data(), recorded.Data(), sizeof(double) * n * r)) << name;
        EXPECT_EQ(0, std::memcmp(plain.Data(), replayed.Data(), sizeof(double) * n * r)) << name;
    }
}

}  // namespace
