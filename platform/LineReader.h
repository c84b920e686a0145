#pragma once
// A text file read line by line in constant memory: a buffer of its own and
// the line at hand, however many lines the file holds. A line ends at LF,
// CR LF or CR alone; a UTF-8 byte-order mark before the first line is skipped.
// Study files and lab files are read through it.

#include <cstdio>
#include <filesystem>
#include <string>

class TLineReader {
public:
    // Opens a regular file. A missing file, a folder, a device or a pipe (whose
    // reading could wait forever), or a file that cannot be opened throws
    // EInOutError naming the file and the reason.
    explicit TLineReader(const std::filesystem::path& file);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    // The next line without its end into line; false after the last one. A read
    // error throws EInOutError.
    bool Next(std::string& line);

    // The end of the first line that has one ("\r\n", "\n" or "\r"); empty
    // until such a line was read.
    const std::string& FirstLineEnd() const { return FFirstLineEnd; }
    bool HadByteOrderMark() const { return FByteOrderMark; }
    // The file's size when opened: room to reserve for its text.
    std::uintmax_t Size() const { return FSize; }

private:
    bool Fill();  // more bytes into the buffer; false at the end of the file

    std::filesystem::path FFile;
    std::FILE* FStream = nullptr;
    std::string FBuffer;
    std::size_t FNext = 0, FEnd = 0;  // the unread bytes of the buffer
    bool FAtEnd = false, FStarted = false, FByteOrderMark = false;
    std::string FFirstLineEnd;
    std::uintmax_t FSize = 0;
};
