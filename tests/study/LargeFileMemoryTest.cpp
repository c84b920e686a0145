// Study and lab files are read in memory bounded by the text they hold, not by
// their number of lines: 100 MB of bare newlines, read in a child whose peak
// resident size the kernel reports.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/study/LabFile.h"
#include "app/study/StudyFile.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// The peak resident size of a child running body, in megabytes; -1 when the
// child did not end well.
long PeakMegabytes(const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // A reader that regressed fails here at once instead of filling the machine.
        const rlimit limit{2048l << 20, 2048l << 20};
        setrlimit(RLIMIT_AS, &limit);
        try {
            body();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss / 1024 : -1;
}

// 100 MB of one line over and over, then a key that shows the study was read.
void WriteHundredMegabytesOf(const fs::path& file, const std::string& line) {
    std::ofstream out(file, std::ios::binary);
    std::string block;
    while (block.size() < (1u << 20)) block += line;
    for (int i = 0; i < 100; ++i) out << block;
    out << "[Modeling]\nIterations=77\n";
}

// The peak of reading the file as a study; -1 when it was not read as one.
long StudyPeakMegabytes(const fs::path& file) {
    return PeakMegabytes([&] {
        TStudyInput input;
        TSSList constants;
        if (!LoadStudy(file, input, constants) || input.Iterations != 77) _exit(2);
    });
}

class LargeFileMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's allocator and shadow are no measure of the reader, and
        // its unoptimised build takes minutes over a hundred million lines.
        GTEST_SKIP() << "measured in the optimised build";
#endif
    }
    TScratchFolder Scratch{""};
};

TEST_F(LargeFileMemoryTest, HundredMegabytesOfNewlinesCostTheirSize) {
    const fs::path file = Scratch.Path() / "lines.sfd";
    WriteHundredMegabytesOf(file, "\n");
    const long study = StudyPeakMegabytes(file);
    // The lab file's counts are missing: it ends with its message, having kept no line.
    const long lab = PeakMegabytes([&] {
        TLabFile read;
        try {
            ReadLabFile(file, read);
        } catch (const ELabFileError&) {
            return;
        }
        _exit(2);
    });
    EXPECT_GT(study, 0) << "the study was not read";
    EXPECT_LT(study, 200) << "megabytes for a study file of 100 MB";
    EXPECT_GT(lab, 0) << "the lab file was not read";
    EXPECT_LT(lab, 60) << "megabytes for a lab file of 100 MB";
    RecordProperty("StudyMegabytes", static_cast<int>(study));
    RecordProperty("LabMegabytes", static_cast<int>(lab));
}

// A section header that comes again and again (the first of a name is the one
// that counts) costs its text, like any other line.
TEST_F(LargeFileMemoryTest, HundredMegabytesOfOneRepeatedHeaderCostTheirSize) {
    const fs::path file = Scratch.Path() / "headers.sfd";
    WriteHundredMegabytesOf(file, "[S]\n");
    const long study = StudyPeakMegabytes(file);
    EXPECT_GT(study, 0) << "the study was not read";
    EXPECT_LT(study, 200) << "megabytes for a study file of 100 MB";
    RecordProperty("StudyMegabytes", static_cast<int>(study));
}

}  // namespace
