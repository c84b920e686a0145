#pragma once
// A sweep's CSV in long form (app/study/CsvText.h): one row per point, filter
// and step with the columns
//   point, each axis by its name, filter, k, M[x], D[x], M[e], D[e], I[e], status
// where status is "ok", or for a point that failed its one row holds the
// failure message and leaves the figures empty. Points come in grid order;
// the filters as ErrorSeries gives them (with --optimal the bound as "OPT").
//
// A slice of a sweep (--sweep-part I/N) writes the same rows for its points,
// after a first record that identifies the sweep, so that --merge can check
// that parts belong together:
//   #sweep-part, I/N, the grid's point count, the axes, the study's digest

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/study/CsvText.h"
#include "app/study/ModellingRun.h"
#include "cli/SweepGrid.h"

inline constexpr const char* SweepOkStatus = "ok";

std::string SweepCsvHeading(const TSweepGrid& grid);
std::string SweepPointRows(long long point, const std::vector<double>& values, const TModellingResults& results);
std::string SweepFailedPointRow(long long point, const std::vector<double>& values, const std::string& message);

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

// A short fingerprint of the study as a sweep runs it: formulas, counts,
// switch, the bound when asked for, the seed when given, and constants with
// their exact values.
std::string StudyDigest(const TStudyInput& study, const TSSList& constants);
