/*
 * Reads a file in blocks into one buffer and cuts it into CSV records. The constructor checks and
 * opens the file, Next scans the unread bytes for a record's end, and Fill brings more when they
 * run out. Both share the buffer and FNext, and Fill moves the unread bytes to the front, so a
 * position held across it must be worked out again.
 */
#include "cli/CsvRecordReader.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/BatchOptions.h"
#include "platform/Cp1251.h"
#include "platform/FileErrors.h"

namespace {

constexpr std::size_t kReadSize = 1 << 16;

[[noreturn]] void Unreadable(const std::string& file, const std::string& reason) {
    throw TUsageError("Не удалось прочитать файл «" + file + "»: " + reason + ".");
}

std::string Reason(int error) { return Cp1251ToUtf8(FileErrorReason(error)); }

}  // namespace

TCsvRecordReader::TCsvRecordReader(std::string file) : FFile(std::move(file)) {
    struct stat info {};
    if (::stat(FFile.c_str(), &info) != 0) Unreadable(FFile, Reason(errno));
    if (S_ISDIR(info.st_mode)) Unreadable(FFile, Reason(EISDIR));
    if (!S_ISREG(info.st_mode)) Unreadable(FFile, "это не обычный файл");
    // Should the name come to mean a pipe after the check, the open does not wait for its writer.
    FFd = ::open(FFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (FFd < 0) Unreadable(FFile, Reason(errno));
    // The name may have changed its meaning since stat, so the opened descriptor is checked too.
    // It is closed here because the destructor does not run when the constructor throws.
    if (::fstat(FFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(FFd);
        Unreadable(FFile, "это не обычный файл");
    }
}

TCsvRecordReader::~TCsvRecordReader() { ::close(FFd); }

bool TCsvRecordReader::Fill() {
    // Dropping the bytes already handed out keeps the buffer from growing with the file.
    FBuffer.erase(0, FNext);
    FNext = 0;
    const std::size_t had = FBuffer.size();
    FBuffer.resize(had + kReadSize);
    ssize_t n;
    while ((n = ::read(FFd, FBuffer.data() + had, kReadSize)) < 0 && errno == EINTR) {}
    if (n < 0) Unreadable(FFile, Reason(errno));
    FBuffer.resize(had + static_cast<std::size_t>(n));
    return n > 0;
}

const TCsvRecord* TCsvRecordReader::Next() {
    FRecord.reset();
    // The record's end: CR LF outside quotes (a doubled quote inside them turns twice).
    bool quoted = false;
    std::size_t at = FNext;
    long long lines = 0;
    for (;; ++at) {
        if (at == FBuffer.size()) {
            const std::size_t scanned = at - FNext;
            // Tested before each refill, so a file without record ends stops here instead of
            // filling memory.
            if (scanned > MostRecordBytes)
                throw TUsageError("«" + FFile + "», строка " + std::to_string(FNextLine) + ": запись длиннее " +
                                  std::to_string(MostRecordBytes) + " байт — это не CSV-файл перебора");
            if (!Fill()) {
                // No unread bytes means the last record ended properly; leftover bytes are a
                // record cut short.
                if (scanned == 0) return nullptr;
                throw TUsageError("«" + FFile + "», строка " + std::to_string(FNextLine + lines) +
                                  ": файл обрывается посреди записи");
            }
            at = FNext + scanned;
        }
        const char c = FBuffer[at];
        if (c == '"') quoted = !quoted;
        if (c != '\n') continue;
        ++lines;
        // A bare LF, or a CR LF inside quotes, does not end the record but still counts as a line,
        // so FNextLine stays right after a quoted field of several lines.
        if (!quoted && at > FNext && FBuffer[at - 1] == '\r') break;
    }
    FRecordText.assign(FBuffer, FNext, at + 1 - FNext);
    FNext = at + 1;
    FLine = FNextLine;
    FNextLine += lines;
    try {
        std::vector<TCsvRecord> records = ReadCsvRecords(FRecordText);
        if (records.size() != 1) throw std::invalid_argument("not one record");
        FRecord = std::move(records.front());
    } catch (const std::invalid_argument&) {
        throw TUsageError("«" + FFile + "», строка " + std::to_string(FLine) + ": это не запись CSV");
    }
    return &*FRecord;
}
