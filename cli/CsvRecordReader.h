#pragma once
// A CSV file (app/study/CsvText.h) read record by record in memory that does
// not grow with the file: a buffer of its own and the record at hand. Only a
// regular file is read; a pipe or a device (whose reading could wait forever
// or never end) is refused before it is opened. Failures throw TUsageError
// naming the file (and the line).

#include <optional>
#include <string>

#include "app/study/CsvText.h"

class TCsvRecordReader {
public:
    // No record of a sweep's file comes near this; a longer one is no such file.
    static constexpr std::size_t MostRecordBytes = 1 << 20;

    explicit TCsvRecordReader(std::string file);
    ~TCsvRecordReader();
    TCsvRecordReader(const TCsvRecordReader&) = delete;
    TCsvRecordReader& operator=(const TCsvRecordReader&) = delete;

    // The next record, valid until the next call; nothing after the last one.
    const TCsvRecord* Next();
    // The line the record at hand starts on, from 1.
    long long Line() const { return FLine; }
    const std::string& File() const { return FFile; }

private:
    bool Fill();  // more bytes after the unread ones; false at the end of the file

    std::string FFile;
    int FFd = -1;
    std::string FBuffer;
    std::size_t FNext = 0;  // the first unread byte of the buffer
    long long FLine = 0, FNextLine = 1;
    std::optional<TCsvRecord> FRecord;
    std::string FRecordText;
};
