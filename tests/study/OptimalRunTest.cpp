// The bound inside the modelling run: asked for by the study, computed after
// the five filters, with no effect on anything else the run computes.

#include <gtest/gtest.h>

#include <cstring>

#include "app/study/ModellingRun.h"
#include "platform/Cp1251.h"

namespace {

// Compares bit for bit, so 0.0 and -0.0 differ. A null on either side gives false, even when both
// are null, so a missing matrix never passes as equal. The sizes are checked first, which keeps
// memcmp within both buffers.
bool SameMatrix(const TMatrix* a, const TMatrix* b) {
    return a && b && a->Rows() == b->Rows() && a->Cols() == b->Cols() &&
           std::memcmp(a->Data(), b->Data(), sizeof(double) * a->Rows() * a->Cols()) == 0;
}

// The criteria plot's first six rows (steps and the five filters) are the same
// doubles; a seventh, the bound's, may follow.
bool SameFiveCriteria(const TMatrix* a, const TMatrix* b) {
    // Comparing a prefix of the buffer works because the elements are stored row after row: with 8
    // columns, the first 6 * 8 doubles are the step row and the five filters. The column counts
    // must match, or the same offset would mean different cells.
    const int rows = 1 + kFilterCount;
    return a && b && a->Rows() >= rows && b->Rows() >= rows && a->Cols() == b->Cols() &&
           std::memcmp(a->Data(), b->Data(), sizeof(double) * rows * a->Cols()) == 0;
}

void ExpectSameFiveFilters(const TModellingResults& a, const TModellingResults& b) {
    EXPECT_TRUE(SameMatrix(a.FStates, b.FStates) && SameMatrix(a.FMeasurements, b.FMeasurements));
    EXPECT_TRUE(SameMatrix(a.DispersionData, b.DispersionData) && SameFiveCriteria(a.CriteriaData, b.CriteriaData));
    for (int f = 0; f < kFilterCount; ++f)
        EXPECT_TRUE(SameMatrix(a.Filter(f).Estimates, b.Filter(f).Estimates) &&
                    SameMatrix(a.Filter(f).MeanError, b.Filter(f).MeanError) &&
                    SameMatrix(a.Filter(f).ErrorVariance, b.Filter(f).ErrorVariance))
            << FilterName(f);
}

// Runs the same study without and with the bound. In the second case sin(W) is not affine in W, so
// no bound can be computed, yet the run still succeeds and the five filters keep their doubles.
TEST(OptimalRun, BoundChangesNoneOfTheFiveFiltersDoubles) {
    struct TCase {
        const char* A;
        const char* B;
        bool Available;
    } cases[] = {
        {"0.2 * X * X + 0.8 * V", "X + 0.25 * W", true},
        {"0.2 * X * X + 0.8 * V", "X + 0.25 * sin(W)", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.B);
        TStudyInput input = InitialStudy();
        input.Formulas[fiObject] = c.A;
        input.Formulas[fiMeasure] = c.B;
        TSSList constants;
        // No formula reads this constant; both the run and the bound have to cope with its
        // presence.
        constants.Add(new TScalar("Unused", 2.0));
        TModellingResults without, with;
        ASSERT_FALSE(RunModelling(input, constants, without));
        EXPECT_EQ(without.Optimal, nullptr);
        input.Optimal = true;
        ASSERT_FALSE(RunModelling(input, constants, with));
        ExpectSameFiveFilters(without, with);
        // A null Optimal means the bound was not asked for. Once asked for, the object exists even
        // when the bound is not available, and Unavailable then holds the reason.
        ASSERT_NE(with.Optimal, nullptr);
        EXPECT_EQ(with.Optimal->Available(), c.Available) << Cp1251ToUtf8(with.Optimal->Unavailable);
        EXPECT_EQ(with.Optimal->Result.Estimates != nullptr, c.Available);
        EXPECT_EQ(without.CriteriaData->Rows(), 1 + kFilterCount);
        // The criteria have 6 rows without a bound and 7 with one; an unavailable bound adds no
        // row.
        ASSERT_EQ(with.CriteriaData->Rows(), 1 + kFilterCount + (c.Available ? 1 : 0));
        if (c.Available)
            for (int k = 0; k < input.Steps; ++k) {
                // The bound's row follows the same rule as the filters' rows, squared mean error
                // plus error variance, and comes last at index 6.
                const double mean = with.Optimal->Result.MeanError->GetElement(k);
                EXPECT_EQ(with.CriteriaData->GetElement(1 + kFilterCount, k),
                          mean * mean + with.Optimal->Result.ErrorVariance->GetElement(k));
            }
        // Clearing takes the bound with the rest.
        with.Clear();
        EXPECT_EQ(with.Optimal, nullptr);
    }
}

// Constants bind after the formula's own cells, as in the run: a constant
// named like the noise makes the noise coefficient vanish for both.
TEST(OptimalRun, ConstantsBindAsInTheRun) {
    TStudyInput input = InitialStudy();
    input.Formulas[fiObject] = "c * X + 0.5 * V";
    input.Formulas[fiMeasure] = "X + 0.5 * W";
    input.Optimal = true;
    TSSList constants;
    constants.Add(new TScalar("c", 0.5));
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Optimal && results.Optimal->Available());

    // Now 0.5 * V is 0 for every noise value. The run itself still succeeds and only the bound
    // reports the vanished coefficient. The same results object is reused, so the second run must
    // replace the earlier bound.
    constants.Add(new TScalar("V", 0.0));
    ASSERT_FALSE(RunModelling(input, constants, results));
    ASSERT_TRUE(results.Optimal);
    // A result of 0 from rfind with position 0 means the message starts with this text. The value
    // of X that follows is left open.
    EXPECT_EQ(Cp1251ToUtf8(results.Optimal->Unavailable)
                  .rfind("Оптимальный фильтр недоступен: коэффициент при V в a(X, V) обращается в ноль при X = ", 0),
              0u)
        << Cp1251ToUtf8(results.Optimal->Unavailable);
}

TEST(OptimalRun, StopRequestDuringTheBoundStopsTheRun) {
    TStudyInput input = InitialStudy();
    input.Optimal = true;
    TSSList constants;
    TModellingResults results;
    TRunControl control;
    // The flag is already set when the run starts, so the call must return a failure, with the
    // results incomplete and no bound object left in them.
    control.StopRequested = true;
    const auto failure = RunModelling(input, constants, results, control);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(results.Complete());
    EXPECT_EQ(results.Optimal, nullptr);
}

}  // namespace
