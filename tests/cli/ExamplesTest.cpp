// The example studies are what the program's own writer produces, and each runs.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/cli/BatchJson.h"
#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

const char* const kExamples[] = {"initial.sfd", "linear-gaussian.sfd", "nonlinear-sine.sfd"};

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

}  // namespace
