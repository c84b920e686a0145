#include "platform/FileReplace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileErrors.h"

namespace {

// A descriptor closed with its owner (closing a temporary also drops its lock).
class TDescriptor {
public:
    explicit TDescriptor(int fd = -1) : FFd(fd) {}
    ~TDescriptor() { Reset(-1); }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd() const { return FFd; }
    void Release() { FFd = -1; }
    void Reset(int fd) {
        if (FFd >= 0) ::close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

// ---- Temporary names -----------------------------------------------------------

// ".NAME.~" + 12 letters or digits + "~"; a long NAME is cut so that the
// temporary's name stays within the file system's limit.
constexpr std::size_t kNameStemLength = 200;
constexpr std::size_t kRandomLength = 12;

std::string TemporaryPrefix(const std::string& fileName) { return "." + fileName.substr(0, kNameStemLength) + ".~"; }

bool IsTemporaryName(std::string_view entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kRandomLength + 1 || entry.substr(0, prefix.size()) != prefix ||
        entry.back() != '~')
        return false;
    for (const char c : entry.substr(prefix.size(), kRandomLength))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string TemporaryName(const std::string& prefix) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<unsigned long long> counter{0};
    unsigned char bytes[kRandomLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the kernel's randomness a mix of time, process and counter still
        // differs between writers; a clash only costs another try.
        unsigned long long mix =
            static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            (static_cast<unsigned long long>(::getpid()) << 40) ^ (counter++ * 0x9E3779B97F4A7C15ull);
        for (unsigned char& b : bytes) {
            mix = mix * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(mix >> 56);
        }
    }
    std::string name = prefix;
    for (const unsigned char b : bytes) name += alphabet[b % 36];
    return name + "~";
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when name in the folder still is the file open as fd.
bool NameIsFile(int folder, const std::string& name, int fd) {
    struct stat byName {
    }, byFd{};
    return ::fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
           SameFile(byName, byFd);
}

// Temporaries of this target left by a writer that was killed between link and
// rename. A live writer holds the lock on its temporary, so only the dead
// writers' ones can be locked here.
void RemoveStaleTemporaries(int folder, const std::string& prefix) {
    const int listFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;  // a folder that cannot be listed keeps what it holds
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(list)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, prefix)) continue;
        // A temporary has the target's permissions, which may allow writing only.
        TDescriptor temporary(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (temporary.Fd() < 0 && errno == EACCES)
            temporary.Reset(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (temporary.Fd() < 0 || ::fstat(temporary.Fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
            continue;
        if (::flock(temporary.Fd(), LOCK_EX | LOCK_NB) != 0) continue;  // its writer is alive
        if (NameIsFile(folder, name, temporary.Fd())) ::unlinkat(folder, name.c_str(), 0);
    }
    ::closedir(list);
}

// ---- The content ---------------------------------------------------------------

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The permissions and the sync, so that whatever gets renamed over the target
// is complete on disk. Returns 0 or the error number.
int Seal(int fd, mode_t mode) {
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return errno;
    return 0;
}

// The whole content of one file to the end of another. Returns 0 or the error number.
int CopyContent(int from, int to) {
    std::string buffer(1 << 20, '\0');
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return errno;
        at += n;
    }
}

// A new file gets what any new file of the user gets.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A pipe or a device has no content to replace: what is written goes into it
// (a regular file put in its place would cut off its readers). A pipe that
// nobody reads is refused rather than waited for. -1 for any other target.
int OpenSpecialFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return -1;
    TDescriptor target(::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (target.Fd() < 0) ThrowFileWriteError(file, FileErrorReason(errno));
    const int flags = ::fcntl(target.Fd(), F_GETFL);
    if (flags < 0 || ::fcntl(target.Fd(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        ThrowFileWriteError(file, FileErrorReason(errno));
    const int fd = target.Fd();
    target.Release();
    return fd;
}

// A link is followed to the file it names, one not yet there included:
// renaming over the link itself would leave that file as it was and turn the
// link into a copy. Each link is read as the kernel would follow it.
std::filesystem::path LinkTarget(const std::filesystem::path& file) {
    constexpr int kMostLinks = 40;
    std::filesystem::path target = file;
    std::error_code error;
    for (int links = 0; std::filesystem::is_symlink(target, error); ++links) {
        if (links == kMostLinks) ThrowFileWriteError(file, FileErrorReason(ELOOP));
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) ThrowFileWriteError(file, FileErrorReason(error.value()));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// ---- The two ways to a complete temporary -------------------------------------

// Gives the unnamed file a temporary name; empty when the file system or the
// process cannot link it (then the named way is taken).
std::string LinkUnnamedFile(int folder, int fd, const std::string& prefix) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (;;) {
        const std::string name = TemporaryName(prefix);
        if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return name;
        if (errno == EEXIST) continue;
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return name;
        if (errno == EEXIST) continue;
        return {};
    }
}

// Where the file system gives no locks (a network one without its lock
// service) the write goes on unlocked: no cleaner can lock the temporary either,
// so none takes it for a stale one.
bool Lock(int fd) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return true;
}

// A named temporary, locked, and still under its name once locked (a cleaner
// may have taken it for a stale one in the moment before the lock).
int CreateNamedFile(int folder, const std::string& prefix, std::string& name) {
    for (;;) {
        name = TemporaryName(prefix);
        const int fd = ::openat(folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        if (!Lock(fd) || NameIsFile(folder, name, fd)) return fd;
        ::close(fd);
    }
}

// The file systems (or kernels) that have no unnamed files say so with one of these.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

struct TFileReplacement::TState {
    std::filesystem::path Named, File;  // as named; the file it names after links
    TDescriptor Folder, Target;         // Target: the temporary, or the pipe or device itself
    bool Special = false;
    std::string TemporaryName;  // empty while the unnamed temporary has no name
    std::string Pending;        // appended, not yet written
    bool Done = false;
};

namespace {

constexpr std::size_t kWriteSize = 1 << 20;

}  // namespace

TFileReplacement::TFileReplacement(const std::filesystem::path& named) : F(std::make_unique<TState>()) {
    F->Named = named;
    F->Target.Reset(OpenSpecialFile(named));
    if ((F->Special = F->Target.Fd() >= 0)) return;
    F->File = LinkTarget(named);
    const std::filesystem::path folderPath = F->File.has_parent_path() ? F->File.parent_path() : ".";
    F->Folder.Reset(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (F->Folder.Fd() < 0) ThrowFileWriteError(named, FileErrorReason(errno));

    const std::string prefix = TemporaryPrefix(F->File.filename().string());
    RemoveStaleTemporaries(F->Folder.Fd(), prefix);
    F->Target.Reset(::openat(F->Folder.Fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (F->Target.Fd() >= 0) {
        // Locked before it has a name, so no other writer ever sees it unlocked.
        Lock(F->Target.Fd());
        return;
    }
    if (!NoUnnamedFiles(errno)) ThrowFileWriteError(named, FileErrorReason(errno));
    F->Target.Reset(CreateNamedFile(F->Folder.Fd(), prefix, F->TemporaryName));
    if (F->Target.Fd() < 0) ThrowFileWriteError(named, FileErrorReason(errno));
}

TFileReplacement::~TFileReplacement() {
    if (!F->Done && !F->TemporaryName.empty()) ::unlinkat(F->Folder.Fd(), F->TemporaryName.c_str(), 0);
}

void TFileReplacement::Flush() {
    if (!WriteAll(F->Target.Fd(), F->Pending)) ThrowFileWriteError(F->Named, FileErrorReason(errno));
    F->Pending.clear();
}

void TFileReplacement::Append(std::string_view bytes) {
    F->Pending += bytes;
    if (F->Pending.size() >= kWriteSize) Flush();
}

void TFileReplacement::Commit() {
    Flush();
    if (F->Special) {
        F->Done = true;
        return;
    }
    const std::string fileName = F->File.filename().string();
    struct stat old {};
    const mode_t mode =
        ::fstatat(F->Folder.Fd(), fileName.c_str(), &old, 0) == 0 ? (old.st_mode & 07777) : NewFileMode();
    if (const int error = Seal(F->Target.Fd(), mode)) ThrowFileWriteError(F->Named, FileErrorReason(error));
    if (F->TemporaryName.empty()) {
        const std::string prefix = TemporaryPrefix(fileName);
        F->TemporaryName = LinkUnnamedFile(F->Folder.Fd(), F->Target.Fd(), prefix);
        // Where the unnamed file cannot be linked, its content goes to a named temporary.
        if (F->TemporaryName.empty()) {
            TDescriptor named(CreateNamedFile(F->Folder.Fd(), prefix, F->TemporaryName));
            if (named.Fd() < 0) ThrowFileWriteError(F->Named, FileErrorReason(errno));
            int error = CopyContent(F->Target.Fd(), named.Fd());
            if (!error) error = Seal(named.Fd(), mode);
            if (error) ThrowFileWriteError(F->Named, FileErrorReason(error));
            F->Target.Reset(named.Fd());
            named.Release();
        }
    }
    if (::renameat(F->Folder.Fd(), F->TemporaryName.c_str(), F->Folder.Fd(), fileName.c_str()) != 0)
        ThrowFileWriteError(F->Named, FileErrorReason(errno));
    F->Done = true;
    // The rename itself reaches the disk with the folder's own sync.
    const TDescriptor sync(::openat(F->Folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (sync.Fd() >= 0) ::fsync(sync.Fd());
}

void ReplaceFile(const std::filesystem::path& file, std::string_view content) {
    TFileReplacement replacement(file);
    replacement.Append(content);
    replacement.Commit();
}
