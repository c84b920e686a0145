// --derive prints the derived structural functions as study-file lines, and
// --structure runs exactly those texts.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

// Gauss-Hermite is tried both without M and with an explicit M of 3, which lies in the accepted
// range of 2 to 10.
const char* const kMethods[] = {"linear", "unscented", "gauss-hermite", "gauss-hermite:3"};

// Splits at each line feed. Text after the last one is dropped ("a\nb" gives just "a"), so the
// input has to end with a line feed. A carriage return stays at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The study file with its [Structure] lines replaced by the given ones.
std::string WithStructure(const std::string& study, const std::vector<std::string>& structure) {
    // A line is matched by the text before its equals sign, in whatever section it stands. Without
    // an equals sign the key is the whole line, and the test key != line keeps such lines, section
    // headings among them, from being replaced. A derived line whose key the study lacks is not
    // added, so the study must already hold all five.
    std::string result;
    for (const std::string& line : Lines(study)) {
        const std::string key = line.substr(0, line.find('='));
        bool replaced = false;
        for (const std::string& derived : structure)
            if (derived.substr(0, derived.find('=')) == key && key != line) {
                result += derived + "\n";
                replaced = true;
            }
        if (!replaced) result += line + "\n";
    }
    return result;
}

// Each example is derived with each method. The printed lines are pasted into a copy of the study,
// and that copy must then give the same results as the original run with --structure.
TEST(BatchDeriveTest, StructureRunsExactlyTheTextsDerivePrints) {
    TScratchFolder folder;
    for (const char* example : {"initial.sfd", "linear-gaussian.sfd", "nonlinear-sine.sfd"})
        for (const char* method : kMethods) {
            const std::string file = (fs::path(TIRLAN_EXAMPLES_DIR) / example).string();
            const TProcessResult derived = RunBatch({file, "--derive", method});
            ASSERT_EQ(derived.Status, 0) << example << " " << method << ": " << derived.Err;
            EXPECT_EQ(derived.Err, "");
            const std::vector<std::string> lines = Lines(derived.Out);
            // This has to stop the test on a wrong count, because the loop below indexes five
            // lines.
            ASSERT_EQ(lines.size(), 5u) << derived.Out;
            const char* const keys[] = {"Tau=", "Theta=", "H=", "F=", "G="};
            // rfind with position 0 looks at the start of the line alone, so this is a prefix test
            // that also fixes the order of the keys.
            for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[i].rfind(keys[i], 0), 0u) << lines[i];

            const fs::path pasted = folder.Path() / "pasted.sfd";
            std::ofstream(pasted, std::ios::binary) << WithStructure(ReadAll(file), lines);
            // Both runs get the same counts, so they differ just in where the structural functions
            // come from.
            const std::vector<std::string> counts{"--steps", "6", "--iterations", "200", "--json", "-"};
            std::vector<std::string> fromFile{pasted.string()}, fromOption{file, "--structure", method};
            fromFile.insert(fromFile.end(), counts.begin(), counts.end());
            fromOption.insert(fromOption.end(), counts.begin(), counts.end());
            const TProcessResult a = RunBatch(fromFile), b = RunBatch(fromOption);
            ASSERT_EQ(a.Status, 0) << a.Err;
            ASSERT_EQ(b.Status, 0) << b.Err;
            // The comparison begins at the "steps" key, and whatever the JSON says before it may
            // differ. If the key were missing, substr would throw and fail the test.
            EXPECT_EQ(a.Out.substr(a.Out.find("\"steps\"")), b.Out.substr(b.Out.find("\"steps\"")))
                << example << " " << method;
        }
}

TEST(BatchDeriveTest, ABadMethodIsAUsageErrorAndWritesNothing) {
    // The values 11 and 1 lie just outside the range of M at either end. Each message names the
    // option that was used and quotes the rejected text.
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--derive", "newton"},
         "tirlan-batch: --derive ждёт linear, unscented, gauss-hermite или gauss-hermite:M (M от 2 до 10), а не "
         "«newton»\n"},
        {{"--derive", "gauss-hermite:11"},
         "tirlan-batch: --derive ждёт linear, unscented, gauss-hermite или gauss-hermite:M (M от 2 до 10), а не "
         "«gauss-hermite:11»\n"},
        {{"--structure", "gauss-hermite:1"},
         "tirlan-batch: --structure ждёт linear, unscented, gauss-hermite или gauss-hermite:M (M от 2 до 10), а "
         "не «gauss-hermite:1»\n"},
        {{"--derive"}, "tirlan-batch: параметру --derive нужно значение METHOD\n"},
        {{"--derive", "linear", "--steps", "3"}, "tirlan-batch: параметр --steps не сочетается с --derive\n"},
    };
    for (const auto& c : cases) {
        const TProcessResult batch = RunBatch(c.Args);
        EXPECT_EQ(batch.Status, 2) << c.Args[0];
        EXPECT_EQ(batch.Out, "") << c.Args[0];
        EXPECT_EQ(batch.Err, c.Error);
    }
}

TEST(BatchDeriveTest, ARefusedDerivationIsAFailureWithItsMessage) {
    TScratchFolder folder;
    const fs::path study = folder.Path() / "p.sfd";
    // The constant is a small p while the argument is a capital P, so the refusal expected here
    // requires names to be compared without regard to case.
    std::ofstream(study, std::ios::binary) << "[System]\nObject=p*X+V\nMeasure=X+W\nConsts=1\nName0=p\nValue0=0.5\n";
    const std::string refusal =
        "Постоянная p названа так же, как аргумент структурных функций (z, P, s, Q): "
        "выведенные формулы читали бы её вместо аргумента. Переименуйте постоянную.";
    const TProcessResult derived = RunBatch({study.string(), "--derive", "unscented"});
    EXPECT_EQ(derived.Status, 1);
    EXPECT_EQ(derived.Out, "");
    EXPECT_EQ(derived.Err, refusal + "\n");
    // The second run uses another method and the other option, as the refusal depends on neither.
    // Its message carries the program's name in front, while --derive prints the bare text.
    const TProcessResult run = RunBatch({study.string(), "--structure", "linear", "--json", "-"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "tirlan-batch: " + refusal + "\n");
}

}  // namespace
