/*
 * Turns sweep points into CSV records and reads back the marks of a part's file. The heading, the
 * rows of a finished point and the row of a failed one share one column order, set by kRowColumns
 * after the point number and the axis values. The part mark and the point proof are each written
 * and read by a pair of functions that must agree on the order of fields. Nothing is kept between
 * calls, so the caller decides the order of the records.
 */
#include "cli/SweepCsv.h"

#include <cstdio>
#include <tuple>

#include "app/study/ResultsCsv.h"
#include "cli/WholeNumber.h"
#include "core/ExactNumber.h"

namespace {

// Stands in the first field, where the heading has "point" and data rows have a number, so a mark
// cannot be taken for either.
constexpr const char* kPartMarkKey = "#sweep-part";
constexpr const char* kPointProofKey = "#point-rows";
// The columns after the point's; a failed point leaves the figures empty.
constexpr const char* kRowColumns[] = {"filter", "k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]", "status", "seed"};
// Must equal the number of names after "status" in kRowColumns. SweepRowStatus and
// SweepFailedPointRow count from it, so a column added at the end has to raise it.
constexpr std::size_t kColumnsAfterStatus = 1;  // the seed

std::string SeedField(std::optional<uint32_t> seed) { return seed ? std::to_string(*seed) : std::string(); }

// FNV-1a, 64 bits, as 16 hexadecimal digits: enough to tell texts apart, not a safeguard against forgery.
std::string Fnv1a(std::string_view text) {
    unsigned long long hash = 14695981039346656037ull;
    // The bytes are taken as unsigned char: a signed byte above 127 would set the high bits of the
    // hash. The product is meant to wrap around.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    // Sixteen digits and the terminating zero.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", hash);
    return digits;
}

std::vector<std::string> PointFields(long long point, const std::vector<double>& values) {
    std::vector<std::string> fields{std::to_string(point)};
    for (double value : values) fields.push_back(ExactNumberText(value));
    return fields;
}

}  // namespace

std::string SweepCsvHeading(const TSweepGrid& grid) {
    std::vector<std::string> fields{"point"};
    for (const TSweepAxis& axis : grid.Axes) fields.push_back(axis.Name);
    for (const char* column : kRowColumns) fields.push_back(column);
    return CsvRecord(fields);
}

const std::string& SweepRowStatus(const std::vector<std::string>& fields) {
    // Counted from the end because the number of axes varies. With two axes a row has 1 + 2 + 9 =
    // 12 fields, and the status is at 12 - 1 - 1 = 10. The record needs at least two fields, or
    // the unsigned index wraps.
    return fields[fields.size() - 1 - kColumnsAfterStatus];
}

std::string SweepPointRows(long long point, const std::vector<double>& values, const TModellingResults& results) {
    const std::vector<std::string> head = PointFields(point, values);
    std::string rows;
    for (const TErrorSeries& filter : ErrorSeries(results)) {
        // Gives one row per filter and step, grouped by filter, with the point and its values
        // repeated in each.
        for (int k = 0; k < results.FStateMean->Rows(); ++k) {
            std::vector<std::string> fields = head;
            fields.push_back(std::string(filter.Key));
            fields.push_back(std::to_string(k));
            for (double x : {results.FStateMean->GetElement(k), results.FStateVariance->GetElement(k),
                             filter.MeanError.GetElement(k), filter.ErrorVariance.GetElement(k), filter.Criterion[k]})
                fields.push_back(ExactNumberText(x));
            fields.push_back(SweepOkStatus);
            fields.push_back(SeedField(results.Seed));
            rows += CsvRecord(fields);
        }
    }
    return rows;
}

std::string SweepFailedPointRow(long long point, const std::vector<double>& values, const std::string& message,
                                std::optional<uint32_t> seed) {
    std::vector<std::string> fields = PointFields(point, values);
    // Adds 9 - 1 - 1 = 7 empty fields, from filter to I[e], so that the message lands in the
    // status column and the seed after it.
    fields.resize(fields.size() + std::size(kRowColumns) - 1 - kColumnsAfterStatus);
    fields.push_back(message);
    fields.push_back(SeedField(seed));
    return CsvRecord(fields);
}

TSweepPartMark PartMark(int index, int count, const TSweepGrid& grid, const std::string& study) {
    TSweepPartMark mark{index, count, grid.PointCount(), "", study};
    // Joins the axes with single blanks. Their order is part of the text, so the same axes given
    // in another order make a different mark.
    for (const TSweepAxis& axis : grid.Axes) mark.Axes += (mark.Axes.empty() ? "" : " ") + axis.Text();
    return mark;
}

std::optional<std::pair<int, int>> ReadPartName(const std::string& text) {
    const std::size_t slash = text.find('/');
    int index = 0, count = 0;
    // Both sides of the first slash must be whole numbers. Their range is not checked here, so
    // "9/8" is accepted; the --sweep-part option tests it itself.
    if (slash == std::string::npos || !ReadWhole(text.substr(0, slash), index) ||
        !ReadWhole(text.substr(slash + 1), count))
        return std::nullopt;
    return std::pair{index, count};
}

std::string PartName(const TSweepPartMark& mark) {
    return std::to_string(mark.Index) + "/" + std::to_string(mark.Count);
}

std::string PartMarkRecord(const TSweepPartMark& mark) {
    return CsvRecord({kPartMarkKey, PartName(mark), std::to_string(mark.Points), mark.Axes, mark.Study});
}

std::optional<TSweepPartMark> ReadPartMark(const TCsvRecord& record) {
    const std::vector<std::string>& f = record.Fields;
    // A record of another kind and a mark with unreadable numbers both give nullopt, so the caller
    // cannot tell them apart by the result.
    if (f.size() != 5 || f[0] != kPartMarkKey) return std::nullopt;
    TSweepPartMark mark;
    const std::optional<std::pair<int, int>> part = ReadPartName(f[1]);
    if (!part || !ReadWhole(f[2], mark.Points)) return std::nullopt;
    std::tie(mark.Index, mark.Count) = *part;
    mark.Axes = f[3];
    mark.Study = f[4];
    return mark;
}

std::string RowsDigest(std::string_view rows) { return Fnv1a(rows); }

std::string PointProofRecord(const TPointProof& proof) {
    return CsvRecord({kPointProofKey, std::to_string(proof.Point), std::to_string(proof.Rows), proof.Digest});
}

std::optional<TPointProof> ReadPointProof(const TCsvRecord& record) {
    const std::vector<std::string>& f = record.Fields;
    if (f.empty() || f[0] != kPointProofKey) return std::nullopt;
    // Unlike ReadPartMark, a record with the right key but broken fields still gives a proof. Its
    // digest stays empty and so never equals one from RowsDigest, which has 16 digits.
    TPointProof proof{-1, -1, {}};
    if (f.size() == 4 && ReadWhole(f[1], proof.Point) && ReadWhole(f[2], proof.Rows)) proof.Digest = f[3];
    return proof;
}

std::string StudyDigest(const TStudyInput& study, const TSSList& constants) {
    std::string text;
    // The line break after each formula keeps the borders in the text: "a", "bc" and "ab", "c" do
    // not run together into the same string.
    for (const std::string& formula : study.Formulas) text += formula + '\n';
    // The optional words appear only when set, so a study without a seed differs from one with
    // seed 0.
    text += std::to_string(study.Steps) + ' ' + std::to_string(study.Iterations) + ' ' + (study.Fixing ? '1' : '0') +
            (study.Optimal ? " optimal" : "") + (study.Seed ? " seed " + std::to_string(*study.Seed) : "") + '\n';
    // Takes the scalars in list order, so their order counts. Objects of other types fail the cast
    // and are left out, and a change in them does not change the digest.
    for (int c = 0; c < constants.Count(); ++c)
        if (auto* constant = dynamic_cast<TScalar*>(constants.Items(c)))
            text += constant->Name() + '=' + ExactNumberText(constant->Value) + '\n';
    return Fnv1a(text);
}
