#pragma once
// A sweep's CSV in long form (app/study/CsvText.h): one row per point, filter
// and step with the columns
//   point, each axis by its name, filter, k, M[x], D[x], M[e], D[e], I[e], status, seed
// where status is "ok", or for a point that failed its one row holds the
// failure message and leaves the figures empty; seed is where the point's
// generator started (empty when its run never got that far), so that a point
// seeded from the clock can be run again. Points come in grid order; the
// filters as ErrorSeries gives them (with --optimal the bound as "OPT").
//
// A slice of a sweep (--sweep-part I/N) writes the same rows for its points,
// after a first record that identifies the sweep, so that --merge can check
// that parts belong together:
//   #sweep-part, I/N, the grid's point count, the axes, the study's digest
// and after each point's rows a record that proves them whole:
//   #point-rows, the point, the number of its rows, the digest of their bytes

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/study/CsvText.h"
#include "app/study/ModellingRun.h"
#include "cli/SweepGrid.h"

inline constexpr const char* SweepOkStatus = "ok";

std::string SweepCsvHeading(const TSweepGrid& grid);
// The status of a row read back (the next to last field, before the seed).
const std::string& SweepRowStatus(const std::vector<std::string>& fields);
std::string SweepPointRows(long long point, const std::vector<double>& values, const TModellingResults& results);
std::string SweepFailedPointRow(long long point, const std::vector<double>& values, const std::string& message,
                                std::optional<uint32_t> seed);

struct TSweepPartMark {
    int Index = 1, Count = 1;  // part I of N, from 1
    long long Points = 0;      // of the whole grid
    std::string Axes;          // the axes' texts (TSweepAxis::Text), blank-separated
    std::string Study;         // StudyDigest

    bool operator==(const TSweepPartMark&) const = default;
};

// "I/N" of whole numbers, as --sweep-part takes it and the mark holds it; nothing
// for another text. The numbers are not checked against each other.
std::optional<std::pair<int, int>> ReadPartName(const std::string& text);
std::string PartName(const TSweepPartMark& mark);

TSweepPartMark PartMark(int index, int count, const TSweepGrid& grid, const std::string& study);
std::string PartMarkRecord(const TSweepPartMark& mark);
// Nothing when the record is no part mark.
std::optional<TSweepPartMark> ReadPartMark(const TCsvRecord& record);

// The record after a point's rows in a part, and what it holds.
struct TPointProof {
    long long Point = 0;
    long long Rows = 0;
    std::string Digest;  // RowsDigest

    bool operator==(const TPointProof&) const = default;
};
std::string RowsDigest(std::string_view rows);
std::string PointProofRecord(const TPointProof& proof);
// Nothing when the record is no proof record; a damaged one reads as a proof of other rows.
std::optional<TPointProof> ReadPointProof(const TCsvRecord& record);

// A short fingerprint of the study as a sweep runs it: formulas, counts,
// switch, the bound when asked for, the seed when given, and constants with
// their exact values.
std::string StudyDigest(const TStudyInput& study, const TSSList& constants);
