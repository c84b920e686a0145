// Every run tells its seed, and --seed replays it whatever the fixing switch.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "tests/cli/BatchProcess.h"

namespace {

const std::vector<std::string> kSmallRun{"--steps", "4", "--iterations", "30", "--json", "-"};

// The first list is taken by value, so the shared kSmallRun stays unchanged.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::string SeedOf(const std::string& json) {
    std::smatch match;
    // The pattern is tied to the end of the text, where the seed is the last member. Without a
    // match the result is empty, which the caller must check.
    if (!std::regex_search(json, match, std::regex(R"(, "seed": ([0-9]+)\}\n$)"))) return {};
    return match[1];
}

TEST(BatchSeedTest, ClockSeededRunIsReplayedExactly) {
    const TProcessResult clock = RunBatch(With(kSmallRun, {"--fixing", "0"}));
    ASSERT_EQ(clock.Status, 0) << clock.Err;
    const std::string seed = SeedOf(clock.Out);
    ASSERT_FALSE(seed.empty()) << clock.Out;
    for (const char* fixing : {"0", "1"}) {
        const TProcessResult replay = RunBatch(With(kSmallRun, {"--fixing", fixing, "--seed", seed}));
        ASSERT_EQ(replay.Status, 0) << replay.Err;
        // The whole output is compared, seed included, so --seed must win over both settings of
        // the switch.
        EXPECT_EQ(replay.Out, clock.Out) << "fixing " << fixing;
    }
    // The fixed run is the run from 0, and another seed gives other numbers.
    const TProcessResult fixed = RunBatch(kSmallRun);
    EXPECT_EQ(SeedOf(fixed.Out), "0");
    EXPECT_EQ(RunBatch(With(kSmallRun, {"--seed", "0", "--fixing", "0"})).Out, fixed.Out);
    // 4294967295 is 2^32 - 1, the largest 32-bit seed. Only the first 200 characters are compared,
    // because the seeds at the end differ anyway and would hide equal numbers.
    EXPECT_NE(RunBatch(With(kSmallRun, {"--seed", "4294967295"})).Out.substr(0, 200), fixed.Out.substr(0, 200));
}

TEST(BatchSeedTest, StudyFileMayCarryTheSeedAndTheCommandLineWins) {
    TScratchFolder folder;
    const std::string study = (folder.Path() / "s.sfd").string();
    // This study must stay equal to the default one with kSmallRun's counts, since its output is
    // compared below with a run that has no file.
    std::ofstream(study) << "[System]\nObject=0.2 * X * X + 0.8 * V\nMeasure=X + 0.25 * W\nSteps=4\n"
                            "[Structure]\nTau=0.2 * (z * z + P)\nTheta=0.04 * (4 *z * z * P + 2 * P * P) + 0.64\n"
                            "H=s\nF=Q + 0.0625\nG=1\n[Modeling]\nIterations=30\nFixing=1\nSeed=12345\n";
    const std::vector<std::string> json{"--json", "-"};
    const TProcessResult fromFile = RunBatch(With({study}, json));
    ASSERT_EQ(fromFile.Status, 0) << fromFile.Err;
    EXPECT_EQ(SeedOf(fromFile.Out), "12345");
    EXPECT_EQ(fromFile.Out, RunBatch(With(kSmallRun, {"--seed", "12345"})).Out);
    // The option's 7 replaces the file's 12345.
    EXPECT_EQ(SeedOf(RunBatch(With({study, "--seed", "7"}, json)).Out), "7");
}

}  // namespace
