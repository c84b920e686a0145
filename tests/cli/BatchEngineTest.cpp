// --engine and the study's Engine key, through the real binary.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

// The vector engine's JSON is the same on every thread count and differs from
// the exact engine's; the study's key chooses the engine, the option overrides it.
TEST(BatchEngineTest, VectorEngineByOptionOrByTheStudyFile) {
    const fs::path example = fs::path(TIRLAN_EXAMPLES_DIR) / "nonlinear-sine.sfd";
    const TProcessResult exact = RunBatch({example.string(), "--json", "-"});
    ASSERT_EQ(exact.Status, 0) << exact.Err;
    EXPECT_EQ(RunBatch({example.string(), "--engine", "x87", "--json", "-"}).Out, exact.Out);
    const TProcessResult vector = RunBatch({example.string(), "--engine=vector", "--threads", "1", "--json", "-"});
    ASSERT_EQ(vector.Status, 0) << vector.Err;
    EXPECT_NE(vector.Out, exact.Out);
    for (const char* threads : {"3", "256"})
        EXPECT_EQ(RunBatch({example.string(), "--engine", "vector", "--threads", threads, "--json", "-"}).Out,
                  vector.Out)
            << threads;

    TScratchFolder folder;
    const fs::path study = folder.Path() / "vector.sfd";
    std::ifstream in(example, std::ios::binary);
    std::ofstream(study, std::ios::binary)
        << std::string(std::istreambuf_iterator<char>(in), {}) << "Engine=vector\r\n";
    EXPECT_EQ(RunBatch({study.string(), "--json", "-"}).Out, vector.Out);
    EXPECT_EQ(RunBatch({study.string(), "--engine", "x87", "--json", "-"}).Out, exact.Out);
}

}  // namespace
