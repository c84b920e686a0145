#pragma once
// Measured series from a CSV file: one column per series, one row per step
// k = 0, 1, ... What spreadsheets write on either side of the decimal point is
// read: comma-separated with "." decimals (RFC 4180), or semicolon-separated
// with "," decimals; a ";" anywhere in the file means the latter. Lines end in
// LF or CR LF; a UTF-8 byte-order mark is skipped. A first row without any
// number names the series (else they are y1, y2, ...); every other row holds
// one number per series. Names are UTF-8 or, failing that, code page 1251
// as an older spreadsheet writes them.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "platform/Exceptions.h"

inline constexpr int kMaxMeasuredSeries = 100000;

struct TMeasuredSeries {
    std::vector<std::string> Names;   // one per series (CP1251)
    std::unique_ptr<TMatrix> Values;  // n x S: y(k) of series j at (k, j), n <= the study's steps
};

// A file that cannot be taken: the message names the file, the line and the
// column (CP1251); nothing of the file is kept.
class EMeasuredFileError : public EReadError {
public:
    using EReadError::EReadError;
};

// Reads file, refusing more than maxRows rows of numbers. A file that cannot
// be opened throws EInOutError; one that is not as above EMeasuredFileError.
TMeasuredSeries ReadMeasuredSeries(const std::filesystem::path& file, int maxRows);
