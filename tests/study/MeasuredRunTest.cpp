// The filters of a run on measured series: fed the validation sample's own
// measurements they give the validation pass's estimates to the bit, on every
// thread count; the innovation check tells series from the model apart from
// series of another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/study/MeasuredCsv.h"
#include "app/study/MeasuredResults.h"
#include "app/study/MeasuredRun.h"
#include "app/study/StudyFile.h"
#include "app/study/ValidationResults.h"
#include "core/ExactNumber.h"
#include "platform/Cp1251.h"
#include "tests/study/SameResults.h"
#include "tests/support/ScratchFolder.h"

namespace {

TSSList& Constants() {
    static TSSList constants;
    return constants;
}

TStudyInput Study(const char* example, int steps, int iterations, int validation) {
    TStudyInput input = InitialStudy();
    Constants().Clear();
    if (example) LoadStudy(std::string(TIRLAN_EXAMPLES_DIR) + "/" + example, input, Constants());
    input.Steps = steps;
    input.Iterations = iterations;
    input.Validation = true;
    input.ValidationIterations = validation;
    return input;
}

// The first rows of measurements as a CSV of one column per realization.
std::filesystem::path WriteSeries(const TScratchFolder& folder, const TMatrix& measurements, int rows) {
    const std::filesystem::path file = folder.Path() / "series.csv";
    std::ofstream out(file, std::ios::binary);
    for (int k = 0; k < rows; ++k)
        for (int j = 0; j < measurements.Cols(); ++j)
            out << ExactNumberText(measurements.GetElement(k, j)) << (j + 1 < measurements.Cols() ? "," : "\n");
    return file;
}

void Apply(const std::filesystem::path& file, TModellingResults& results, int threads) {
    TRunControl control;
    control.Threads = threads;
    RunMeasuredPass(ReadMeasuredSeries(file, results.FStates->Rows()), results, control);
    ASSERT_FALSE(results.MeasuredFailure) << results.MeasuredFailure->Message;
    ASSERT_TRUE(results.Measured);
}

// The top rows of a matrix, as a matrix of their own.
std::unique_ptr<TMatrix> Top(const TMatrix& m, int rows) {
    auto top = std::make_unique<TMatrix>(rows, m.Cols(), "");
    std::copy(m.Data(), m.Data() + static_cast<std::size_t>(rows) * m.Cols(), top->Data());
    return top;
}

// The initial study, the sine example, and one whose formulas read the step number k.
TStudyInput AnchorStudy(int which) {
    TStudyInput input = Study(which == 1 ? "nonlinear-sine.sfd" : nullptr, 12, 400, 300);
    if (which == 2) {
        input.Formulas[fiObject] = Cp1251("0.9 * X + 0.1 * k + 0.5 * V");
        input.Formulas[fiTau] = Cp1251("0.9 * z + 0.1 * k");
    }
    return input;
}

// On either engine.
TEST(MeasuredRun, TheValidationMeasurementsGiveTheValidationEstimatesOnEveryThreadCount) {
    const TScratchFolder folder;
    for (int which = 0; which < 6; ++which) {
        TStudyInput input = AnchorStudy(which % 3);
        input.Engine = which < 3 ? feX87 : feVector;
        TModellingResults results;
        ASSERT_FALSE(RunModelling(input, Constants(), results));
        const TValidationResults& validation = *results.Validation;
        const std::filesystem::path whole = WriteSeries(folder, *validation.Measurements, 12);
        for (int threads : {1, 2, 3, 7, 0}) {
            Apply(whole, results, threads);
            const TMeasuredResults& measured = *results.Measured;
            EXPECT_TRUE(measured.BandFromValidation);
            for (int f = 0; f < kFilterCount; ++f) {
                EXPECT_TRUE(SameMatrix(validation.Filters[f].Estimates, measured.Estimates[f].get()))
                    << FilterTable()[f].Key << " on " << threads << " threads, study " << which;
                EXPECT_EQ(FilterTable()[f].OwnVariance, measured.OwnVariance[f] != nullptr);
            }
        }
        // A series shorter than the study: the filters look only back, so the same first rows.
        Apply(WriteSeries(folder, *validation.Measurements, 5), results, 3);
        for (int f = 0; f < kFilterCount; ++f)
            EXPECT_TRUE(
                SameMatrix(Top(*validation.Filters[f].Estimates, 5).get(), results.Measured->Estimates[f].get()))
                << FilterTable()[f].Key;
    }
}

// The reference filters on the series: the extended, unscented and
// Gauss-Hermite filters fed the validation measurements give the validation
// pass's doubles; the particle filter, its draws keyed by the series, is within
// the Monte Carlo error of M particles of the extended filter (the Kalman
// filter here) and the same on every thread count. Bands come from the
// validation sample; a reference not available there is not available here.
// On either engine.
class MeasuredReferences : public testing::TestWithParam<TFormulaEngine> {};

TEST_P(MeasuredReferences, RunOnTheSeriesToo) {
    const TScratchFolder folder;
    TStudyInput input = Study("linear-gaussian.sfd", 10, 600, 300);
    input.References = true;
    input.Particles = 500;
    input.Engine = GetParam();
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    const TValidationResults& validation = *results.Validation;
    const std::filesystem::path file = WriteSeries(folder, *validation.Measurements, 10);
    Apply(file, results, 1);
    const std::unique_ptr<TMeasuredResults> serial = std::move(results.Measured);
    for (int threads : {3, 0}) {
        SCOPED_TRACE(threads);
        Apply(file, results, threads);
        const TMeasuredResults& measured = *results.Measured;
        ASSERT_TRUE(measured.References);
        for (int j = 0; j < kReferenceCount; ++j) {
            SCOPED_TRACE(std::string(ReferenceTable()[j].Key));
            const TReferenceResult& on = measured.References->Filters[j];
            const TReferenceResult& sample = validation.References->Filters[j];
            ASSERT_TRUE(on.Available()) << Cp1251ToUtf8(on.Unavailable);
            for (int k = 0; k < 10; ++k)
                EXPECT_EQ(measured.ReferenceBandVariance[j][k], sample.Result.ErrorVariance->GetElement(k));
            if (j + 1 < kReferenceCount) {
                EXPECT_TRUE(SameMatrix(sample.Result.Estimates, on.Result.Estimates));
                EXPECT_TRUE(SameMatrix(sample.OwnVariance.get(), on.OwnVariance.get()));
            }
        }
        const TMatrix& pf = *measured.References->Filters[kReferenceCount - 1].Result.Estimates;
        EXPECT_TRUE(SameMatrix(serial->References->Filters[kReferenceCount - 1].Result.Estimates, &pf));
        const TReferenceResult& ekf = measured.References->Filters[0];
        for (int k = 0; k < 10; ++k) {
            double apart = 0.0;
            for (int i = 0; i < pf.Cols(); ++i)
                apart += std::pow(pf.GetElement(k, i) - ekf.Result.Estimates->GetElement(k, i), 2) / pf.Cols();
            EXPECT_LT(apart, 10 * ekf.OwnVariance->GetElement(k, 0) / input.Particles) << k;
        }
    }
    // The CSV has their rows after the five's.
    std::string csv;
    WriteMeasuredCsv(*results.Measured, [&](std::string_view piece) { csv += piece; });
    EXPECT_NE(csv.find(",MFOS,"), std::string::npos);
    EXPECT_LT(csv.find(",MFOS,"), csv.find(",EKF,"));
    EXPECT_LT(csv.find(",GHF,"), csv.find(",PF,"));

    // b not affine in W: no particle filter on the validation sample, nor here, nor in the CSV.
    input.Formulas[fiMeasure] = "X + 0.5 * sin(W)";
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    Apply(WriteSeries(folder, *results.Validation->Measurements, 10), results, 2);
    const TReferenceResult& pf = results.Measured->References->Filters[kReferenceCount - 1];
    ASSERT_FALSE(pf.Available());
    EXPECT_EQ(pf.Unavailable, results.Validation->References->Filters[kReferenceCount - 1].Unavailable);
    csv.clear();
    WriteMeasuredCsv(*results.Measured, [&](std::string_view piece) { csv += piece; });
    EXPECT_EQ(csv.find(",PF,"), std::string::npos);
    EXPECT_NE(csv.find(",GHF,"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, MeasuredReferences, testing::Values(feX87, feVector),
                         [](const auto& info) { return std::string(FormulaEngineName(info.param)); });

// A series that makes a filter fault where its argument comes from formulas
// the two engines round differently: the spike in one series drives the AOF's
// prediction s, from a tau with a sine and an exponential, far below -30,
// where F's logarithm is invalid. On the vector engine the pass fails with the
// exact engine's stage and message, word for word, on every thread count.
TEST(MeasuredRun, AFaultOnTheVectorEngineIsTheExactEngines) {
    const TScratchFolder folder;
    TStudyInput input = Study(nullptr, 6, 300, 100);
    input.Formulas[fiTau] = Cp1251("z * (1 + 0.1 * sin(3 * z)) + 0.1 * exp(z / 7)");
    input.Formulas[fiF] = Cp1251("Q + 0.25 + 0 * ln(s + 30)");
    input.Engine = feVector;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    TMatrix& measurements = *results.Validation->Measurements;
    measurements.SetElement(3, 5, -100);
    const std::filesystem::path file = WriteSeries(folder, measurements, 6);
    const auto failure = [&](TFormulaEngine engine, int threads) {
        results.Trained->Input.Engine = engine;
        TRunControl control;
        control.Threads = threads;
        RunMeasuredPass(ReadMeasuredSeries(file, 6), results, control);
        EXPECT_FALSE(results.Measured);
        return results.MeasuredFailure.value_or(TRunFailure{});
    };
    const TRunFailure exact = failure(feX87, 1);
    ASSERT_NE(Cp1251ToUtf8(exact.Message).find("s = "), std::string::npos) << Cp1251ToUtf8(exact.Message);
    for (int threads : {1, 3, 0}) {
        const TRunFailure vector = failure(feVector, threads);
        EXPECT_EQ(Cp1251ToUtf8(vector.Stage), Cp1251ToUtf8(exact.Stage)) << threads;
        EXPECT_EQ(Cp1251ToUtf8(vector.Message), Cp1251ToUtf8(exact.Message)) << threads;
    }
}

// The bound on the series: each posterior has windows of its own and needs no
// states, so fed the validation measurements it gives the validation bound's
// posterior means and variances to the bit, on every thread count, a shorter
// series their first rows; its band is the validation bound's D[e], and it
// has rows of its own in the estimates. Not available on the run, it is not
// on the series either, with the run's message, and has no rows.
TEST(MeasuredRun, TheBoundRunsOnTheSeriesToo) {
    const TScratchFolder folder;
    TStudyInput input = Study("nonlinear-sine.sfd", 10, 300, 200);
    input.Optimal = true;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    const TOptimalBound& sample = *results.Validation->Optimal;
    ASSERT_TRUE(sample.Available()) << Cp1251ToUtf8(sample.Unavailable);
    for (int threads : {1, 3, 0}) {
        SCOPED_TRACE(threads);
        Apply(WriteSeries(folder, *results.Validation->Measurements, 10), results, threads);
        const TMeasuredResults& measured = *results.Measured;
        ASSERT_TRUE(measured.Optimal && measured.Optimal->Available()) << Cp1251ToUtf8(measured.Optimal->Unavailable);
        EXPECT_TRUE(SameMatrix(sample.Result.Estimates, measured.Optimal->Result.Estimates));
        EXPECT_TRUE(SameMatrix(sample.OwnVariances.get(), measured.Optimal->OwnVariances.get()));
        EXPECT_LE(measured.Optimal->Refinement, 1e-4);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(measured.OptimalBandVariance[k], sample.Result.ErrorVariance->GetElement(k));
    }
    Apply(WriteSeries(folder, *results.Validation->Measurements, 4), results, 2);
    EXPECT_TRUE(SameMatrix(Top(*sample.Result.Estimates, 4).get(), results.Measured->Optimal->Result.Estimates));
    std::string csv;
    WriteMeasuredCsv(*results.Measured, [&csv](std::string_view piece) { csv += piece; });
    const std::string row = "y1,3," + ExactNumberText(results.Measured->Measurements->GetElement(3, 0)) + ",OPT," +
                            ExactNumberText(sample.Result.Estimates->GetElement(3, 0)) + "," +
                            ExactNumberText(sample.OwnVariance(3, 0)) + ",";
    EXPECT_NE(csv.find("\n" + row), std::string::npos) << row;

    input.Formulas[fiObject] = "0.9 * X + 0.5 * V * V";
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    ASSERT_FALSE(results.Optimal->Available());
    Apply(WriteSeries(folder, *results.FMeasurements, 10), results, 2);
    ASSERT_TRUE(results.Measured->Optimal);
    EXPECT_EQ(results.Measured->Optimal->Unavailable, results.Validation->Optimal->Unavailable);
    csv.clear();
    WriteMeasuredCsv(*results.Measured, [&csv](std::string_view piece) { csv += piece; });
    EXPECT_EQ(csv.find(",OPT,"), std::string::npos);
}

TEST(MeasuredRun, WithoutAValidationSampleTheBandIsTheTrainingOnesAndANewRunClearsTheSeries) {
    const TScratchFolder folder;
    TStudyInput input = Study(nullptr, 6, 200, 10);
    input.Validation = false;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    Apply(WriteSeries(folder, *results.FMeasurements, 6), results, 2);
    const TMeasuredResults& measured = *results.Measured;
    EXPECT_FALSE(measured.BandFromValidation);
    EXPECT_FALSE(measured.LinearGaussian);
    for (int f = 0; f < kFilterCount; ++f)
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(results.Filter(f).ErrorVariance->GetElement(k), measured.BandVariance[f][k]);
            // The training realizations themselves: their own estimates, as the run gave them.
            EXPECT_TRUE(SameMatrix(results.Filter(f).Estimates, measured.Estimates[f].get()));
        }
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    EXPECT_FALSE(results.Measured);
}

// p-values of series from the study's own model are spread over (0, 1]; with
// the measurement noise doubled they are small. The linear Gaussian study's
// AOF is its Kalman filter: the chi-square tail is given and agrees.
TEST(MeasuredRun, TheInnovationCheckTellsTheModelFromAnother) {
    const TScratchFolder folder;
    TModellingResults trained, other;
    const TStudyInput own = Study("linear-gaussian.sfd", 30, 2000, 400);
    ASSERT_FALSE(RunModelling(own, Constants(), trained));
    TStudyInput doubled = own;
    doubled.Formulas[fiMeasure] = Cp1251("X + 1.0 * W");
    ASSERT_FALSE(RunModelling(doubled, Constants(), other));

    Apply(WriteSeries(folder, *trained.Validation->Measurements, 30), trained, 0);
    ASSERT_EQ(400u, trained.Measured->Innovation.size());
    EXPECT_TRUE(trained.Measured->LinearGaussian);
    int low = 0, high = 0;
    for (const TInnovationCheck& check : trained.Measured->Innovation) {
        EXPECT_GT(check.PValue, 0.0);
        EXPECT_LE(check.PValue, 1.0);
        low += check.PValue <= 0.1;
        high += check.PValue > 0.9;
        ASSERT_TRUE(check.ChiSquareTail);
        EXPECT_NEAR(check.PValue, *check.ChiSquareTail, 0.05);
    }
    // About 40 each for a uniform p; binomial spread is about 6.
    EXPECT_GT(low, 15);
    EXPECT_LT(low, 70);
    EXPECT_GT(high, 15);
    EXPECT_LT(high, 70);

    Apply(WriteSeries(folder, *other.Validation->Measurements, 30), trained, 0);
    int rejected = 0;
    for (const TInnovationCheck& check : trained.Measured->Innovation) rejected += check.PValue <= 0.05;
    EXPECT_GT(rejected, 360);
}

TEST(MeasuredRun, TheCheckOfASeriesIsItsOwnInnovationsByHand) {
    // The AOF of the linear example on one series, as a Kalman filter written
    // out here: s, Q from the training prior; F = Q + 0.25; nu = (y - s) / sqrt(F).
    const TScratchFolder folder;
    TStudyInput input = Study("linear-gaussian.sfd", 4, 300, 10);
    input.Validation = false;
    TModellingResults results;
    ASSERT_FALSE(RunModelling(input, Constants(), results));
    const std::filesystem::path file = folder.Path() / "one.csv";
    std::ofstream(file) << "y\n0.3\n-0.2\n1.1\n";
    Apply(file, results, 1);
    const double y[] = {0.3, -0.2, 1.1};
    double s = results.Trained->Fits[0].Prior.Mean, q = results.Trained->Fits[0].Prior.Variance;
    double nu[3], sum = 0, squares = 0;
    for (int k = 0; k < 3; ++k) {
        const double f = q + 0.25, gain = q / f;
        nu[k] = (y[k] - s) / std::sqrt(f);
        EXPECT_NEAR(s + gain * (y[k] - s), results.Measured->Estimates[0]->GetElement(k, 0), 1e-12);
        EXPECT_NEAR(q - gain * q, results.Measured->OwnVariance[0]->GetElement(k, 0), 1e-12);
        const double z = s + gain * (y[k] - s), p = q - gain * q;
        s = 0.9 * z;
        q = 0.81 * p + 0.25;
        sum += nu[k];
        squares += nu[k] * nu[k];
    }
    const TInnovationCheck& check = results.Measured->Innovation.at(0);
    EXPECT_NEAR(sum / 3, check.Mean, 1e-12);
    EXPECT_NEAR(squares, check.Statistic, 1e-12);
    const double mean = sum / 3;
    double deviations = 0;
    for (double v : nu) deviations += (v - mean) * (v - mean);
    EXPECT_NEAR(deviations / 2, check.Variance, 1e-12);
    EXPECT_EQ(Cp1251("y"), results.Measured->Names.at(0));
}

}  // namespace
