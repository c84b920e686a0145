/*
 * Serves a file as lines out of one 64 KiB buffer. Next copies from the unread window between
 * FNext and FEnd into the caller's string and calls Fill when the window runs dry, so a line can
 * be longer than the buffer. The byte-order mark is looked for once, in the first Next, so what
 * the reader reports about mark and line end has meaning only after reading has begun.
 */
#include "platform/LineReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Cp1251.h"
#include "platform/FileErrors.h"

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
}  // namespace

TLineReader::TLineReader(const std::filesystem::path& file) : FFile(file), FBuffer(kBufferSize, '\0') {
    // Without O_NONBLOCK the open of a named pipe would wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ThrowFileReadError(file, FileErrorReason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Taken before close, which may change errno.
        const int error = errno;
        ::close(fd);
        // A failed fstat leaves the zeroed st_mode, which tells it from an object of the wrong
        // type.
        if (info.st_mode == 0) ThrowFileReadError(file, FileErrorReason(error));
        if (S_ISDIR(info.st_mode)) ThrowFileReadError(file, FileErrorReason(EISDIR));
        ThrowFileReadError(file, Cp1251("это не обычный файл"));
    }
    FSize = static_cast<std::uintmax_t>(info.st_size);
    FStream = ::fdopen(fd, "rb");
    if (!FStream) {
        const int error = errno;
        ::close(fd);
        ThrowFileReadError(file, FileErrorReason(error));
    }
}

TLineReader::~TLineReader() {
    if (FStream) std::fclose(FStream);
}

// Needs room behind the unread bytes: with a full window fread would be asked for nothing and its
// 0 taken for the end.
bool TLineReader::Fill() {
    if (FAtEnd) return false;
    // Unread bytes (at most a mark's worth) move to the front.
    std::memmove(FBuffer.data(), FBuffer.data() + FNext, FEnd - FNext);
    FEnd -= FNext;
    FNext = 0;
    const std::size_t got = std::fread(FBuffer.data() + FEnd, 1, FBuffer.size() - FEnd, FStream);
    if (got == 0) {
        if (std::ferror(FStream)) ThrowFileReadError(FFile, FileErrorReason(errno));
        FAtEnd = true;
        return false;
    }
    FEnd += got;
    return true;
}

bool TLineReader::Next(std::string& line) {
    line.clear();
    if (!FStarted) {
        FStarted = true;
        while (FEnd - FNext < 3 && Fill()) {}
        if (FEnd - FNext >= 3 && std::memcmp(FBuffer.data() + FNext, kByteOrderMark, 3) == 0) {
            FNext += 3;
            FByteOrderMark = true;
        }
    }
    // A final line end adds no empty line: "a\n" gives "a", then false.
    if (FNext == FEnd && !Fill()) return false;
    for (;;) {
        const char* begin = FBuffer.data() + FNext;
        const char* end = FBuffer.data() + FEnd;
        const char* stop = begin;
        while (stop != end && *stop != '\n' && *stop != '\r') ++stop;
        line.append(begin, stop);
        FNext += static_cast<std::size_t>(stop - begin);
        if (stop == end) {
            if (!Fill()) return true;  // the last line, without an end
            continue;
        }
        const bool cr = *stop == '\r';
        ++FNext;
        const char* lineEnd = cr ? "\r" : "\n";
        // The CR may be the buffer's last byte, so its LF comes only with the next Fill. That
        // moves the window and makes stop stale, hence cr is taken beforehand.
        if (cr && (FNext < FEnd || Fill()) && FBuffer[FNext] == '\n') {
            ++FNext;
            lineEnd = "\r\n";
        }
        if (FFirstLineEnd.empty()) FFirstLineEnd = lineEnd;
        return true;
    }
}
