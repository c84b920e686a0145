// tirlan-batch's outputs survive what can go wrong while they are written: a
// kill, a failed write, other writers, a standard output that cannot take
// them; and no output is written over the study it came from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/study/StudyFile.h"
#include "tests/cli/BatchProcess.h"
#include "tests/support/KilledAtCall.h"

namespace {

namespace fs = std::filesystem;

int FilesIn(const fs::path& dir) { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }

TEST(BatchOutputTest, StandardOutputThatCannotTakeTheResultsIsAnError) {
    const auto toFull = [] {
        const int full = open("/dev/full", O_WRONLY);
        dup2(full, 1);
        close(full);
    };
    const auto closed = [] { close(1); };
    const std::string noRoom = "tirlan-batch: не удалось записать в стандартный вывод: нет места на диске.\n";
    const std::string noStream =
        "tirlan-batch: не удалось записать в стандартный вывод: поток закрыт или не открыт для записи.\n";
    struct TCase {
        std::vector<std::string> Args;
        std::function<void()> Stream;
        const std::string& Message;
    };
    const TCase cases[] = {
        {{"--iterations", "10"}, toFull, noRoom},
        {{"--iterations", "10", "--json", "-"}, toFull, noRoom},
        {{"--iterations", "10", "--json", "-"}, closed, noStream},
        {{"--iterations", "10"}, closed, noStream},
        {{"--formula", "1+2"}, toFull, noRoom},
        {{"--help"}, closed, noStream},
    };
    for (const TCase& c : cases) {
        const TProcessResult batch = RunBatch(c.Args, c.Stream);
        EXPECT_EQ(batch.Status, 2) << c.Args.back();
        EXPECT_EQ(batch.Err, c.Message) << c.Args.back();
    }
}

class BatchJsonFileTest : public ::testing::Test {
protected:
    // The complete JSON of a run with this many realizations.
    std::string JsonOf(int iterations) {
        const TProcessResult batch = RunBatch({"--iterations", std::to_string(iterations), "--json", "-"});
        EXPECT_EQ(batch.Status, 0) << batch.Err;
        return batch.Out;
    }
    TScratchFolder Scratch{""};
    const fs::path Target = Scratch.Path() / "run.json";
};

// A kill -9 at every call that opens, writes, syncs, links or renames: the
// JSON file is the old one or the complete new one, and the next run leaves
// nothing else in the folder.
TEST_F(BatchJsonFileTest, KillAtEveryStepLeavesOldOrCompleteFile) {
    const std::string json = JsonOf(10);
    const auto batch = [&] {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
        // The leak check at exit would trace the process, which is traced already.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        // One thread: the calls before the rename then do not depend on how other threads are
        // scheduled, so the kills walk through the two calls between the rename and the folder's sync.
        execl(TIRLAN_BATCH, TIRLAN_BATCH, "--iterations", "10", "--threads", "1", "--json", Target.c_str(),
              static_cast<char*>(nullptr));
        return 127;
    };
    const std::vector<long> steps = {SYS_openat, SYS_write,    SYS_fsync,    SYS_linkat,
                                     SYS_rename, SYS_renameat, SYS_renameat2};
    int killAt = 1;
    for (bool sawOld = false, sawNew = false;; ++killAt) {
        std::ofstream(Target, std::ios::binary) << "old";
        const TTracedRun run = RunKilledAtCall(batch, killAt, steps);
        const std::string content = ReadAll(Target);
        if (!run.Killed) {
            EXPECT_EQ(run.Status, 0);
            EXPECT_EQ(content, json);
            EXPECT_TRUE(sawOld && sawNew) << "the kills fell before and after the rename";
            break;
        }
        ASSERT_TRUE(content == "old" || content == json) << "kill at call " << killAt << ": " << content;
        (content == "old" ? sawOld : sawNew) = true;
        ASSERT_EQ(RunBatch({"--iterations", "11", "--json", Target.string()}).Status, 0);
        ASSERT_EQ(FilesIn(Scratch.Path()), 1) << "a temporary outlived the next run after a kill at call " << killAt;
    }
    EXPECT_GT(killAt, 10);
}

TEST_F(BatchJsonFileTest, WriteBeyondTheFileSizeLimitKeepsTheOldFile) {
    std::ofstream(Target, std::ios::binary) << "old";
    const TProcessResult batch = RunBatch({"--iterations", "10", "--json", Target.string()}, [] {
        const int null = open("/dev/null", O_WRONLY);  // the table is bigger than the limit too
        dup2(null, 1);
        close(null);
        const rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(batch.Status, 2);
    EXPECT_EQ(batch.Err, "tirlan-batch: Не удалось сохранить файл «" + Target.string() + "»: слишком большой файл.\n");
    EXPECT_EQ(ReadAll(Target), "old");
    EXPECT_EQ(FilesIn(Scratch.Path()), 1);
}

// Eight runs writing one JSON file at once: it ends as one run's complete JSON.
TEST_F(BatchJsonFileTest, ConcurrentRunsLeaveOneCompleteFile) {
    constexpr int runs = 8;
    std::vector<std::string> jsons;
    for (int i = 0; i < runs; ++i) jsons.push_back(JsonOf(10 + i));
    std::vector<std::vector<std::string>> writers;
    for (int i = 0; i < runs; ++i)
        writers.push_back({"--iterations", std::to_string(10 + i), "--json", Target.string()});
    for (const int status : RunBatchesAtOnce(writers)) EXPECT_EQ(status, 0);
    EXPECT_NE(std::find(jsons.begin(), jsons.end(), ReadAll(Target)), jsons.end());
    EXPECT_EQ(FilesIn(Scratch.Path()), 1);
}

// The study file under any of its names is no output: refused before the run,
// the study left as it was.
TEST(BatchOutputTest, OutputOverTheStudyFileIsRefused) {
    TScratchFolder scratch;
    const fs::path study = scratch.Path() / "r.htm";
    TSSList constants;
    SaveStudy(study, InitialStudy(), constants);
    const std::string before = ReadAll(study);
    fs::create_symlink(study, scratch.Path() / "link.json");
    fs::create_hard_link(study, scratch.Path() / "hard.json");
    const std::string other = (scratch.Path() / ".." / scratch.Path().filename() / "r.htm").string();
    struct TCase {
        std::vector<std::string> Outputs;
        std::string Named;
    };
    const TCase cases[] = {
        {{"--json", study.string()}, study.string()},
        {{"--json", other}, other},
        {{"--json", (scratch.Path() / "link.json").string()}, (scratch.Path() / "link.json").string()},
        {{"--json", (scratch.Path() / "hard.json").string()}, (scratch.Path() / "hard.json").string()},
        {{"--csv", study.string()}, study.string()},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> args = {study.string(), "--iterations", "10"};
        args.insert(args.end(), c.Outputs.begin(), c.Outputs.end());
        const TProcessResult batch = RunBatch(args);
        EXPECT_EQ(batch.Status, 2) << c.Named;
        EXPECT_EQ(batch.Err, "tirlan-batch: «" + c.Named +
                                 "» — это файл исследования, который читается; результаты в него не пишутся\n");
        EXPECT_EQ(ReadAll(study), before);
    }
}

// One file named by two outputs, under any of its names and whether or not it
// exists yet, would keep only the output written last: refused before the run.
TEST(BatchOutputTest, OneFileForTwoOutputsIsRefused) {
    TScratchFolder scratch;
    const fs::path folder = scratch.Path();
    const std::string existing = (folder / "r.json").string(), fresh = (folder / "new.out").string();
    std::ofstream(existing) << "old";
    fs::create_symlink(existing, folder / "link.json");
    fs::create_hard_link(existing, folder / "hard.csv");
    const std::string other = (folder / ".." / folder.filename() / "r.json").string();
    const std::string otherFresh = (folder / "." / "new.out").string();
    struct TCase {
        std::vector<std::string> Outputs;
        std::string Message;
    };
    const TCase cases[] = {
        {{"--csv", existing, "--json", existing}, "«" + existing + "» назван двум выводам; каждому нужен свой файл"},
        {{"--csv", existing, "--json", other}, "«" + existing + "» и «" + other + "» — один и тот же файл"},
        {{"--json", (folder / "link.json").string(), "--csv", existing}, "» — один и тот же файл"},
        {{"--csv", (folder / "hard.csv").string(), "--json", existing}, "» — один и тот же файл"},
        {{"--csv", fresh, "--json", fresh}, "«" + fresh + "» назван двум выводам"},
        {{"--csv", fresh, "--json", otherFresh}, "«" + fresh + "» и «" + otherFresh + "» — один и тот же файл"},
        {{"--csv", "-", "--json", "-"}, "--csv и --json не могут оба писать в стандартный вывод"},
    };
    for (const std::vector<std::string>& run :
         {std::vector<std::string>{"--iterations", "10"},
          std::vector<std::string>{"--iterations", "10", "--sweep", "steps=2:3:2"}})
        for (const TCase& c : cases) {
            std::vector<std::string> args = run;
            args.insert(args.end(), c.Outputs.begin(), c.Outputs.end());
            const TProcessResult batch = RunBatch(args);
            EXPECT_EQ(batch.Status, 2) << c.Message;
            EXPECT_NE(batch.Err.find(c.Message), std::string::npos) << batch.Err;
            EXPECT_EQ(batch.Out, "");
            EXPECT_EQ(ReadAll(existing), "old");
            EXPECT_FALSE(fs::exists(fresh)) << c.Message;
        }
    // A device is written into, not replaced: both outputs may go there.
    EXPECT_EQ(RunBatch({"--iterations", "10", "--csv", "/dev/null", "--json", "/dev/null"}).Status, 0);
}

// The shell refuses to write over a read-only file of the user's own; so does
// every output, before the run or the sweep starts.
TEST(BatchOutputTest, ReadOnlyFileOfTheUsersOwnIsRefused) {
    TScratchFolder scratch;
    const fs::path folder = scratch.Path();
    fs::permissions(folder, fs::perms::all);
    const std::string kept = (folder / "kept.out").string();
    const auto runs = {std::vector<std::string>{"--iterations", "10", "--json", kept},
                       std::vector<std::string>{"--iterations", "10", "--csv", kept},
                       std::vector<std::string>{"--iterations", "10", "--sweep", "steps=2:3:2", "--csv", kept},
                       std::vector<std::string>{"--iterations", "10", "--sweep", "steps=2:3:2", "--json", kept}};
    for (const std::vector<std::string>& args : runs) {
        std::ofstream(kept) << "old";
        ASSERT_EQ(chown(kept.c_str(), 65534, 65534), 0);  // the unprivileged user the program runs as
        fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const TProcessResult run = RunBatch(args, [] {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
        });
        EXPECT_EQ(run.Status, 2) << args[4];
        EXPECT_EQ(run.Err, "tirlan-batch: Не удалось сохранить файл «" + kept + "»: нет доступа.\n") << args[4];
        EXPECT_EQ(ReadAll(kept), "old");
        EXPECT_EQ(FilesIn(folder), 1);
        fs::remove(kept);
    }
}

}  // namespace
