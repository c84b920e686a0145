// --sweep NAME=FROM:TO:COUNT (repeatable) and --sweep-part I/N: the study run
// at every point of a grid, the points at once in child processes
// (cli/SweepWorkers.h), the long CSV (cli/SweepCsv.h) and a JSON summary per
// point: {"sweep": {"axes": [{"name", "from", "to", "count"}...], "point_count": P
// [, "part": [I, N]]}, "points": [{"point", "values": [...], "criteria_mean":
// {"AOF": mean of I[e] over the steps, ...}, "seed": S} or {..., "error": {...}, "seed": S}]}
// (the seed whenever the point's run got as far as starting its generator).
// Both are written as the points come, in their order.

#include <iostream>

#include "app/study/ResultsCsv.h"
#include "cli/Commands.h"
#include "cli/JsonText.h"
#include "cli/OutputFile.h"
#include "cli/RequestedStudy.h"
#include "cli/SweepCsv.h"
#include "cli/SweepProgress.h"
#include "cli/SweepWorkers.h"
#include "platform/Cores.h"
#include "platform/Cp1251.h"

namespace {

// Each use adds one axis to the request's grid, so repeating the option adds a dimension instead
// of replacing the earlier one.
const bool kSweepRegistered = RegisterBatchOption(
    {"--sweep", "NAME=FROM:TO:COUNT",
     "перебор: константа NAME, iterations или steps, COUNT значений от FROM до TO (можно несколько); "
     "точки считаются сразу на всех ядрах, с --threads N — не больше N сразу",
     TBatchMode::bmRun, 46,
     [](TBatchRequest& request, const std::string& value) { request.Sweep.Add(ParseSweepAxis(value)); }});

const bool kPartRegistered = RegisterBatchOption(
    {"--sweep-part", "I/N", "считать только I-ю из N частей перебора (точки раздаются по кругу)", TBatchMode::bmRun, 47,
     [](TBatchRequest& request, const std::string& value) {
         const std::optional<std::pair<int, int>> part = ReadPartName(value);
         // ReadPartName checks the form only. The count is tested before the index because the
         // next message names the range 1 to count: "3/0" fails here, "9/8" fails below, and "2/8"
         // passes.
         if (!part || part->second < 1) throw TUsageError("--sweep-part «" + value + "»: нужен вид I/N, например 2/8");
         const auto [index, count] = *part;
         if (index < 1 || index > count)
             throw TUsageError("--sweep-part " + value + ": номер части от 1 до " + std::to_string(count));
         request.SweepPart = part;
     }});

// Runs before the study is read, so a request that cannot give a result ends early. The points go
// to the CSV and the JSON only; with neither, the sweep would compute everything and write
// nothing.
void CheckSweepRequest(const TBatchRequest& request) {
    if (request.Sweep.Axes.empty()) throw TUsageError("параметр --sweep-part действует только вместе с --sweep");
    if (!request.CsvTarget && !request.JsonTarget) throw TUsageError("для --sweep нужен --csv или --json");
}

// Leaves the object open: the caller adds a comma, the remaining members and the closing brace.
std::string PointJsonHead(long long point, const std::vector<double>& values) {
    return "{\"point\": " + std::to_string(point) + ", \"values\": " + JsonArray(values);
}

std::string CriteriaMeans(const TModellingResults& results) {
    std::string out = "\"criteria_mean\": {";
    bool first = true;
    for (const TErrorSeries& filter : ErrorSeries(results)) {
        double sum = 0;
        for (double criterion : filter.Criterion) sum += criterion;
        // The mean is over the steps of one filter: criteria 1, 2 and 3 give 2. The separator goes
        // before each key but the first, which keeps the list free of a trailing comma.
        out += (first ? "\"" : ", \"") + std::string(filter.Key) + "\": " + JsonNumber(sum / filter.Criterion.size());
        first = false;
    }
    return out + "}";
}

// What a child hands over: 'S' or 'F', the point's CSV rows, NUL, its JSON.
std::string PointOutcome(long long point, const TSweepGrid& grid, TStudyInput study, TSSList& constants) {
    // The study is a copy, but constants is changed in place. This belongs in the child process,
    // where the change does not reach the list held by the parent.
    grid.Apply(point, study, constants);
    const std::vector<double> values = grid.PointValues(point);
    TModellingResults results;
    TRunControl control;
    control.KeepEstimates = false;  // no output of this tool shows them
    // The points already run side by side as processes. With 8 children, 8 threads in each would
    // mean 64 at once.
    control.Threads = 1;
    const std::optional<TRunFailure> failure = RunModelling(study, constants, results, control);
    // A run that failed before its generator started has no seed, and the member is then left out
    // of the JSON.
    const std::string seed = results.Seed ? ", \"seed\": " + std::to_string(*results.Seed) : "";
    // PointTexts splits at the first NUL, so the CSV part must not contain one. The leading letter
    // alone tells the parent whether the run failed.
    if (failure)
        return "F" + SweepFailedPointRow(point, values, Cp1251ToUtf8(failure->Message), results.Seed) + '\0' +
               PointJsonHead(point, values) + ", " + FailureJson(*failure) + seed + "}";
    return "S" + SweepPointRows(point, values, results) + '\0' + PointJsonHead(point, values) + ", " +
           CriteriaMeans(results) + seed + "}";
}

struct TPointTexts {
    bool Failed;
    std::string Csv, Json;
};

TPointTexts PointTexts(long long point, const TSweepGrid& grid, const TPointReport& report) {
    // A report that was not delivered, or that has no NUL, is handled below as a failed point.
    const std::size_t split = report.Delivered ? report.Text.find('\0') : std::string::npos;
    // For "S", "row" and a line break, the NUL is at position 5, so the CSV is the 4 characters
    // from position 1 and the JSON starts at position 6. A letter other than S counts as a
    // failure.
    if (split != std::string::npos)
        return {report.Text[0] != 'S', report.Text.substr(1, split - 1), report.Text.substr(split + 1)};
    // The child died or could not start: the point failed without a run's message.
    const std::vector<double> values = grid.PointValues(point);
    // The report's text serves as the error message. The seed is not known here, so its CSV field
    // is empty and the JSON has no seed member.
    return {true, SweepFailedPointRow(point, values, report.Text, std::nullopt),
            PointJsonHead(point, values) + ", \"error\": {\"message\": " + JsonString(report.Text) + "}}"};
}

std::string SweepJsonHead(const TSweepGrid& grid, const std::optional<std::pair<int, int>>& part) {
    std::string out = "{\"sweep\": {\"axes\": [";
    for (std::size_t a = 0; a < grid.Axes.size(); ++a) {
        const TSweepAxis& axis = grid.Axes[a];
        out += std::string(a ? ", " : "") + "{\"name\": " + JsonString(axis.Name) +
               ", \"from\": " + JsonNumber(axis.From) + ", \"to\": " + JsonNumber(axis.To) +
               ", \"count\": " + std::to_string(axis.Count) + "}";
    }
    // This is the size of the whole grid even when only a part is run, and the part member tells
    // the two apart.
    out += "], \"point_count\": " + std::to_string(grid.PointCount());
    if (part) out += ", \"part\": [" + std::to_string(part->first) + ", " + std::to_string(part->second) + "]";
    return out + "}, \"points\": [";
}

// The sweep's outputs, written point by point as the points come in order:
// nothing of a point is kept once it is written.
class TSweepOutputs {
public:
    // Writes what precedes the points. The part mark goes in before the column heading, and the
    // digest is taken from the study and constants as they are before a point is applied.
    TSweepOutputs(const TBatchRequest& request, const TStudyInput& study, const TSSList& constants) {
        const TSweepGrid& grid = request.Sweep;
        if (request.CsvTarget) {
            FCsv.emplace(*request.CsvTarget);
            if (request.SweepPart) {
                FProofs = true;
                const auto [index, count] = *request.SweepPart;
                FCsv->Append(PartMarkRecord(PartMark(index, count, grid, StudyDigest(study, constants))));
            }
            FCsv->Append(SweepCsvHeading(grid));
        }
        if (request.JsonTarget) {
            FJson.emplace(*request.JsonTarget);
            FJson->Append(SweepJsonHead(grid, request.SweepPart));
        }
    }

    // Must be called in the order of the points, since the texts are appended at once.
    void Add(long long point, const TPointTexts& texts) {
        if (FCsv) {
            FCsv->Append(texts.Csv);
            // Only a part's file has proofs. The digest covers exactly the text appended just
            // before, so rows must not be altered between the two calls.
            if (FProofs) FCsv->Append(PointProofRecord({point, CsvRowCount(texts.Csv), RowsDigest(texts.Csv)}));
        }
        // The separator goes before the point: a bare line break for the first, a comma as well
        // for later ones.
        if (FJson) FJson->Append((FPoints ? ",\n  " : "\n  ") + texts.Json);
        ++FPoints;
    }

    // To be called once, after the last Add: it closes the JSON array and object. A part with no
    // points gets its bracket on the same line, giving "points": [].
    void Commit() {
        if (FCsv) FCsv->Commit();
        if (!FJson) return;
        FJson->Append(FPoints ? "\n]}\n" : "]}\n");
        FJson->Commit();
    }

private:
    static long long CsvRowCount(const std::string& rows) {
        // Records are counted by parsing, not by line breaks, because a quoted error message may
        // itself span lines.
        return static_cast<long long>(ReadCsvRecords(rows).size());
    }

    std::optional<TOutputFile> FCsv, FJson;
    bool FProofs = false;
    long long FPoints = 0;
};

}  // namespace

int RunSweepCommand(const TBatchRequest& request) {
    CheckSweepRequest(request);
    TSSList constants;
    const TStudyInput study = RequestedStudy(request, constants);
    const TSweepGrid& grid = request.Sweep;
    CheckSweepGrid(grid, constants);

    // The points of the slice: index - 1, then every count-th.
    const auto [index, count] = request.SweepPart.value_or(std::pair{1, 1});
    const long long first = index - 1;
    // Rounds up what is left after the first point. Part 2/3 of 10 points has first = 1 and (10 -
    // 1 + 2) / 3 = 3 points: 1, 4 and 7. Part 5/8 of 3 points starts beyond the grid and gets
    // none; without the test the difference would be negative.
    const std::size_t points = first < grid.PointCount() ? (grid.PointCount() - first + count - 1) / count : 0;
    // Turns a child's slot in this part into the point's number in the whole grid: slot 2 of part
    // 2/3 is 1 + 2 * 3 = 7.
    const auto pointOf = [&](std::size_t slot) { return first + static_cast<long long>(slot) * count; };

    std::size_t failed = 0;
    try {
        TSweepOutputs outputs(request, study, constants);
        {
            // The inner block ends the progress object's life before the failure count goes to
            // standard error.
            TSweepProgress progress(static_cast<long long>(points));
            RunPointsInChildren(
                points, request.Threads > 0 ? request.Threads : UsableCores(),
                [&](std::size_t slot) { return PointOutcome(pointOf(slot), grid, study, constants); },
                [&](std::size_t slot, const TPointReport& report) {
                    const TPointTexts texts = PointTexts(pointOf(slot), grid, report);
                    outputs.Add(pointOf(slot), texts);
                    // The flag adds 0 or 1. It counts runs that failed as well as children that
                    // delivered no usable report.
                    failed += texts.Failed;
                    progress.PointDone(texts.Failed);
                });
        }
        if (failed)
            std::cerr << "точек со сбоем: " << failed << " из " << points << " (сообщения — в столбце status)\n";
        // Failed points do not hold back the outputs: their rows and messages are committed too,
        // and only the exit status differs.
        outputs.Commit();
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }
    return failed ? esFailed : esDone;
}
