// Files written by the system appear complete or not at all.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileReplace.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "tests/support/KilledAtCall.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class FileReplaceTest : public ::testing::Test {
protected:
    int FilesIn(const fs::path& dir) const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }
    // The message of the write's EWriteError; empty when the write succeeded.
    static std::string WriteError(const fs::path& file, std::string_view content) {
        try {
            ReplaceFile(file, content);
        } catch (const EWriteError& e) {
            return Cp1251ToUtf8(e.Message());
        }
        return {};
    }
    TScratchFolder Scratch{""};
    const fs::path& Folder = Scratch.Path();
};

TEST_F(FileReplaceTest, WritesBytesAndReplacesEarlierFile) {
    const std::string path = (Folder / "data.js").string();
    ReplaceFile(path, std::string("first\r\n\0x", 9));
    EXPECT_EQ(ReadAll(path), std::string("first\r\n\0x", 9));
    ReplaceFile(path, "second");
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

// Written piece by piece, more than one write's worth: the target is the old
// file until Commit, then the whole; dropped before Commit, it stays the old one.
TEST_F(FileReplaceTest, PiecesReplaceTheFileOnlyOnCommit) {
    const fs::path path = Folder / "sweep.csv";
    ReplaceFile(path, "old");
    const std::string piece(300000, 'p');
    std::string whole;
    {
        TFileReplacement dropped(path);
        for (int i = 0; i < 8; ++i) dropped.Append(piece);
        EXPECT_EQ(ReadAll(path), "old");
    }
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
    TFileReplacement replacement(path);
    for (int i = 0; i < 8; ++i) {
        const std::string numbered = std::to_string(i) + piece;
        replacement.Append(numbered);
        whole += numbered;
    }
    EXPECT_EQ(ReadAll(path), "old");
    replacement.Commit();
    EXPECT_EQ(ReadAll(path), whole);
    EXPECT_EQ(FilesIn(Folder), 1);
}

TEST_F(FileReplaceTest, LinkStaysAndItsFileIsReplaced) {
    fs::create_directory(Folder / "real");
    const fs::path target = Folder / "real" / "study.sfd", link = Folder / "link.sfd";
    ReplaceFile(target, "old");
    fs::create_symlink(fs::path("real") / "study.sfd", link);
    ReplaceFile(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(FilesIn(Folder), 2) << "no temporary file left behind";
    EXPECT_EQ(FilesIn(Folder / "real"), 1) << "no temporary file left behind";
}

TEST_F(FileReplaceTest, NewFileIsReadableByOthersAsAnyNewFile) {
    const mode_t mask = ::umask(022);
    const std::string path = (Folder / "r.htm").string();
    ReplaceFile(path, "x");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileReplaceTest, MissingFolderIsAnErrorNamingTheFile) {
    const std::string path = (Folder / "absent" / "report.htm").string();
    try {
        ReplaceFile(path, "x");
        FAIL() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
}

TEST_F(FileReplaceTest, UnwritableFolderKeepsEarlierFile) {
    const std::string path = (Folder / "data.js").string();
    ReplaceFile(path, "old");
    fs::permissions(Folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const TUnprivilegedResult write = RunUnprivileged([&](int) {
        try {
            ReplaceFile(path, "new");
        } catch (const EWriteError&) {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(write.Status, 1) << "the write must fail with EWriteError";
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

// The longest name a folder takes: the temporary's name still fits beside it.
TEST_F(FileReplaceTest, LongestFileNameIsWritten) {
    const fs::path path = Folder / std::string(255, 'n');
    ReplaceFile(path, "old");
    ReplaceFile(path, "new");
    EXPECT_EQ(ReadAll(path), "new");
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

// A pipe has no content to replace: what is written goes into it, and it stays
// a pipe (a regular file in its place would cut off its reader). So it is with
// a named pipe, a link to one, and a link to an open pipe as /dev/stdout is.
TEST_F(FileReplaceTest, PipeTargetIsWrittenIntoAndStaysAPipe) {
    const fs::path fifo = Folder / "results.json", link = Folder / "link.json", out = Folder / "out.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    fs::create_symlink(fifo.filename(), link);
    fs::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), out);
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    const struct {
        fs::path Target;
        int Reader;
    } cases[] = {{fifo, fifoReader}, {link, fifoReader}, {out, ends[0]}};
    for (const auto& c : cases) {
        EXPECT_NO_THROW(ReplaceFile(c.Target, "{}\n")) << c.Target;
        char got[16] = {};
        EXPECT_EQ(::read(c.Reader, got, sizeof got), 3) << c.Target;
        EXPECT_STREQ(got, "{}\n") << c.Target;
    }
    ::close(fifoReader);
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(out));
    EXPECT_EQ(FilesIn(Folder), 3) << "no temporary file left behind";
}

// A named pipe that nobody reads would hold the writer forever: it is an error
// with its reason, and the pipe stays.
TEST_F(FileReplaceTest, PipeWithoutReaderIsAnErrorAndStays) {
    const fs::path fifo = Folder / "results.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(WriteError(fifo, "{}"),
              "Не удалось сохранить файл «" + fifo.string() + "»: устройство недоступно или канал никто не читает.");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

// A link to a file not yet there stays a link and the file appears where it
// points; links that point at each other are an error and stay as they were.
TEST_F(FileReplaceTest, LinkToAMissingFileStaysALink) {
    const fs::path link = Folder / "results.json", a = Folder / "a.json", b = Folder / "b.json";
    fs::create_symlink("new.json", link);
    ReplaceFile(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(Folder / "new.json"), "new");

    fs::create_symlink("b.json", a);
    fs::create_symlink("a.json", b);
    EXPECT_EQ(WriteError(a, "x"),
              "Не удалось сохранить файл «" + a.string() + "»: слишком много символических ссылок подряд.");
    EXPECT_TRUE(fs::is_symlink(a));
    EXPECT_TRUE(fs::is_symlink(b));
    EXPECT_EQ(FilesIn(Folder), 4) << "no temporary file left behind";
}

// A folder standing where the file should be: the rename fails after the
// temporary file was written, which must then go away again.
TEST_F(FileReplaceTest, FailedRenameRemovesTemporaryFile) {
    fs::create_directories(Folder / "data.js" / "inside");
    EXPECT_THROW(ReplaceFile((Folder / "data.js").string(), "new"), EWriteError);
    EXPECT_EQ(FilesIn(Folder), 1);
    EXPECT_TRUE(fs::is_directory(Folder / "data.js" / "inside"));
}

// ---- Faults made real -------------------------------------------------------------

// The content of a big write: big enough that the kernel takes it in pieces.
std::string BigContent(char letter) { return std::string(3 << 20, letter) + "end"; }

// A kill -9 at every system call of a write, by both ways to the temporary
// (unnamed where the file system has them, named where it has not): the
// target is the old file or the complete new one, and the next write leaves
// no temporary behind.
class KilledWriteTest : public FileReplaceTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledWriteTest, EveryCallLeavesOldOrNewFileAndNoTemporary) {
    const bool unnamed = GetParam();
    const fs::path target = Folder / "results.json";
    const std::string newContent = BigContent('n');
    const auto write = [&] {
        if (!unnamed) RefuseUnnamedFiles();
        ReplaceFile(target, newContent);
        return 0;
    };
    std::set<std::string> seen;
    int killAt = 1;
    for (;; ++killAt) {
        ReplaceFile(target, "old");
        const TTracedRun run = RunKilledAtCall(write, killAt);
        const std::string content = ReadAll(target);
        if (!run.Killed) {  // past its last call: the write ran to its end
            ASSERT_EQ(run.Status, 0);
            ASSERT_EQ(content, newContent);
            break;
        }
        ASSERT_TRUE(content == "old" || content == newContent)
            << "call " << killAt << ": " << content.size() << " bytes";
        seen.insert(content == "old" ? "old" : "new");
        ReplaceFile(target, "after");
        ASSERT_EQ(FilesIn(Folder), 1) << "a temporary outlived the next write after a kill at call " << killAt;
    }
    EXPECT_GT(killAt, 8) << "the write makes its calls under the trace";
    EXPECT_EQ(seen.size(), 2u) << "the kills fell both before and after the rename";
}

INSTANTIATE_TEST_SUITE_P(BothWays, KilledWriteTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "UnnamedTemporary" : "NamedTemporary"; });

// Where the file system gives no locks (a network one without its lock
// service) a write goes on unlocked, by both ways to the temporary: no other
// writer can lock the temporary either and take it for a stale one. The write
// ends (within a bound of opened files, not of time) with the complete file.
TEST_P(KilledWriteTest, WithoutLocksTheWriteEndsWithTheFile) {
    const bool unnamed = GetParam();
    const fs::path target = Folder / "results.json";
    ReplaceFile(target, "old");
    const auto write = [&] {
        if (!unnamed) RefuseUnnamedFiles();
        RefuseLocks();
        try {
            ReplaceFile(target, "new");
        } catch (const EWriteError&) {
            return 1;
        }
        return 0;
    };
    const TTracedRun run = RunKilledAtCall(write, 100, {SYS_openat});
    EXPECT_FALSE(run.Killed) << "the write kept opening files";
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

// Only temporaries of this target whose writer is gone are removed: a live
// writer's (locked) one stays, and so do the user's own files of similar names.
TEST_F(FileReplaceTest, StaleTemporaryGoesLiveOneAndLookalikesStay) {
    const fs::path target = Folder / "report.htm";
    const std::vector<std::string> kept = {".report.htm.~notes", ".report.htm.~ABCDEFGHIJKL~",
                                           ".other.htm.~abcdefghijkl~", ".report.htm.~live00000000~"};
    for (const std::string& name : kept) ReplaceFile(Folder / name, "keep");
    ReplaceFile(Folder / ".report.htm.~stale0000000~", "half");
    const int live = ::open((Folder / ".report.htm.~live00000000~").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ReplaceFile(target, "page");
    ::close(live);
    EXPECT_FALSE(fs::exists(Folder / ".report.htm.~stale0000000~"));
    for (const std::string& name : kept) EXPECT_EQ(ReadAll(Folder / name), "keep") << name;
    EXPECT_EQ(ReadAll(target), "page");
}

// A write beyond the file-size limit (as a full disk would fail it) names the
// reason in words and keeps the old file.
TEST_F(FileReplaceTest, FailedWriteNamesReasonAndKeepsOldFile) {
    const fs::path target = Folder / "results.json";
    ReplaceFile(target, "old");
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            ReplaceFile(target, BigContent('n'));
        } catch (const EWriteError& e) {
            ::write(pipeFds[1], e.Message().data(), e.Message().size());
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the write must fail with EWriteError";
    EXPECT_EQ(Cp1251ToUtf8(message), "Не удалось сохранить файл «" + target.string() + "»: слишком большой файл.");
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

// Twelve processes writing one file at once, while it is read: every read and
// the final file are one writer's complete content, and no temporary remains.
TEST_F(FileReplaceTest, ConcurrentWritersEachLeaveACompleteFile) {
    const fs::path target = Folder / "results.json";
    constexpr int writers = 12, rounds = 10;
    std::vector<std::string> contents;
    for (int i = 0; i < writers; ++i)
        contents.push_back(std::string((256 << 10) + i * 1000, static_cast<char>('a' + i)));
    ReplaceFile(target, contents[0]);
    std::vector<pid_t> children;
    for (int i = 0; i < writers; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int round = 0; round < rounds; ++round) ReplaceFile(target, contents[i]);
            ::_exit(0);
        }
        children.push_back(child);
    }
    int reads = 0;
    for (int running = writers; running > 0;) {
        const std::string seen = ReadAll(target);
        ++reads;
        ASSERT_TRUE(std::find(contents.begin(), contents.end(), seen) != contents.end())
            << "a torn file of " << seen.size() << " bytes";
        int status = 0;
        while (running > 0 && ::waitpid(-1, &status, WNOHANG) > 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            --running;
        }
    }
    EXPECT_GT(reads, 0);
    EXPECT_NE(std::find(contents.begin(), contents.end(), ReadAll(target)), contents.end());
    EXPECT_EQ(FilesIn(Folder), 1) << "no temporary file left behind";
}

}  // namespace
