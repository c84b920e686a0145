// Files written by the system appear complete or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileReplace.h"
#include "platform/Exceptions.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class FileReplaceTest : public ::testing::Test {
protected:
    int FilesIn(const fs::path& dir) const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }
    TScratchFolder scratch{""};
    const fs::path& folder = scratch.Path();
};

TEST_F(FileReplaceTest, WritesBytesAndReplacesEarlierFile) {
    const std::string path = (folder / "data.js").string();
    ReplaceFile(path, std::string("first\r\n\0x", 9));
    EXPECT_EQ(ReadAll(path), std::string("first\r\n\0x", 9));
    ReplaceFile(path, "second");
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(FilesIn(folder), 1) << "no temporary file left behind";
}

TEST_F(FileReplaceTest, LinkStaysAndItsFileIsReplaced) {
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "study.sfd", link = folder / "link.sfd";
    ReplaceFile(target, "old");
    fs::create_symlink(fs::path("real") / "study.sfd", link);
    ReplaceFile(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(FilesIn(folder), 2) << "no temporary file left behind";
    EXPECT_EQ(FilesIn(folder / "real"), 1) << "no temporary file left behind";
}

TEST_F(FileReplaceTest, NewFileIsReadableByOthersAsAnyNewFile) {
    const mode_t mask = ::umask(022);
    const std::string path = (folder / "r.htm").string();
    ReplaceFile(path, "x");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileReplaceTest, MissingFolderIsAnErrorNamingTheFile) {
    const std::string path = (folder / "absent" / "report.htm").string();
    try {
        ReplaceFile(path, "x");
        FAIL() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
}

TEST_F(FileReplaceTest, UnwritableFolderKeepsEarlierFile) {
    const std::string path = (folder / "data.js").string();
    ReplaceFile(path, "old");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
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
    EXPECT_EQ(FilesIn(folder), 1) << "no temporary file left behind";
}

// A folder standing where the file should be: the rename fails after the
// temporary file was written, which must then go away again.
TEST_F(FileReplaceTest, FailedRenameRemovesTemporaryFile) {
    fs::create_directories(folder / "data.js" / "inside");
    EXPECT_THROW(ReplaceFile((folder / "data.js").string(), "new"), EWriteError);
    EXPECT_EQ(FilesIn(folder), 1);
    EXPECT_TRUE(fs::is_directory(folder / "data.js" / "inside"));
}

}  // namespace
