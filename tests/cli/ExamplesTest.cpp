// The example studies are what the program's own writer produces, and each runs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

const char* const kExamples[] = {"initial.sfd", "linear-gaussian.sfd", "nonlinear-sine.sfd", "growth-model.sfd",
                                 "time-varying-linear.sfd"};

TEST(ExamplesTest, FilesAreTheWritersOwnOutput) {
    TScratchFolder folder;
    ASSERT_EQ(RunProgram(TIRLAN_MAKE_EXAMPLES, {folder.Path().string()}).Status, 0);
    for (const char* name : kExamples)
        EXPECT_EQ(ReadAll(folder.Path() / name), ReadAll(fs::path(TIRLAN_EXAMPLES_DIR) / name)) << name;
}

TEST(ExamplesTest, EveryExampleRuns) {
    for (const char* name : kExamples) {
        const TProcessResult batch = RunBatch({(fs::path(TIRLAN_EXAMPLES_DIR) / name).string(), "--json", "-"});
        EXPECT_EQ(batch.Status, 0) << name << ": " << batch.Err;
    }
}

// With the exact moments of a linear Gaussian system the AOF is the Kalman
// filter: its error variance follows the Riccati recursion.
TEST(ExamplesTest, LinearGaussianAofFollowsTheKalmanVariance) {
    const TProcessResult batch =
        RunBatch({(fs::path(TIRLAN_EXAMPLES_DIR) / "linear-gaussian.sfd").string(), "--json", "-"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    const std::vector<double> variance = JsonArray(batch.Out, "error_variance", "AOF");
    double predicted = 1;  // D[x(0)]
    for (std::size_t k = 0; k < variance.size(); ++k) {
        const double corrected = predicted - predicted * predicted / (predicted + 0.25);
        EXPECT_NEAR(variance[k], corrected, 0.1 * corrected) << "step " << k;
        predicted = 0.81 * corrected + 0.25;
    }
}

// The coefficient of the time-varying example is the step's own: the AOF's
// error variance follows the Riccati recursion with A + B sin(0.4 k).
TEST(ExamplesTest, TimeVaryingLinearAofFollowsTheKalmanVarianceOfEachStep) {
    const TProcessResult batch =
        RunBatch({(fs::path(TIRLAN_EXAMPLES_DIR) / "time-varying-linear.sfd").string(), "--json", "-"});
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    const std::vector<double> variance = JsonArray(batch.Out, "error_variance", "AOF");
    ASSERT_EQ(variance.size(), 30u);
    double predicted = 1;  // D[x(0)]
    for (std::size_t k = 0; k < variance.size(); ++k) {
        const double corrected = predicted - predicted * predicted / (predicted + 0.25);
        EXPECT_NEAR(variance[k], corrected, 0.06 * corrected) << "step " << k;
        const double a = 0.8 + 0.3 * std::sin(0.4 * static_cast<double>(k));
        predicted = a * a * corrected + 0.25;
    }
}

// The growth model reads k in a(X, V): with the bound asked for, every thread
// count gives the same doubles, the bound's included.
TEST(ExamplesTest, GrowthModelRunsWithTheBoundOnEveryThreadCount) {
    const std::string study = (fs::path(TIRLAN_EXAMPLES_DIR) / "growth-model.sfd").string();
    const auto run = [&](std::vector<std::string> threads) {
        std::vector<std::string> arguments = {study, "--iterations", "100", "--optimal", "--json", "-"};
        arguments.insert(arguments.end(), threads.begin(), threads.end());
        return RunBatch(arguments);
    };
    const TProcessResult serial = run({"--threads", "1"});
    ASSERT_EQ(serial.Status, 0) << serial.Err;
    EXPECT_NE(serial.Out.find("\"optimal\": {\"mean_error\": "), std::string::npos) << serial.Out;
    for (const char* threads : {"2", "7"}) {
        const TProcessResult parallel = run({"--threads", threads});
        EXPECT_EQ(parallel.Status, 0) << threads;
        EXPECT_EQ(parallel.Out, serial.Out) << threads;
    }
    EXPECT_EQ(run({}).Out, serial.Out);
}

}  // namespace
