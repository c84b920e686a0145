// --sweep NAME=FROM:TO:COUNT (repeatable) and --sweep-part I/N: the study run
// at every point of a grid, the points at once in child processes
// (cli/SweepWorkers.h), the long CSV (cli/SweepCsv.h) and a JSON summary per
// point: {"sweep": {"axes": [{"name", "from", "to", "count"}...], "point_count": P
// [, "part": [I, N]]}, "points": [{"point", "values": [...], "criteria_mean":
// {"AOF": mean of I[e] over the steps, ...}} or {..., "error": {...}}]}.

#include <iostream>

#include "app/study/ResultsCsv.h"
#include "cli/Commands.h"
#include "cli/JsonText.h"
#include "cli/OutputText.h"
#include "cli/RequestedStudy.h"
#include "cli/SweepCsv.h"
#include "cli/SweepProgress.h"
#include "cli/SweepWorkers.h"
#include "platform/Cores.h"
#include "platform/Cp1251.h"

namespace {

// Each occurrence adds one axis, so the order on the command line becomes the axis order and with
// it the numbering of the points.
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
         // A count below 1 is refused together with a malformed text, because the next message
         // names the range from 1 to count. So 2/0 fails here, and 9/8 fails at the range test.
         if (!part || part->second < 1) throw TUsageError("--sweep-part «" + value + "»: нужен вид I/N, например 2/8");
         const auto [index, count] = *part;
         if (index < 1 || index > count)
             throw TUsageError("--sweep-part " + value + ": номер части от 1 до " + std::to_string(count));
         request.SweepPart = part;
     }});

void CheckSweepRequest(const TBatchRequest& request) {
    if (request.Sweep.Axes.empty()) throw TUsageError("параметр --sweep-part действует только вместе с --sweep");
    if (!request.CsvTarget && !request.JsonTarget) throw TUsageError("для --sweep нужен --csv или --json");
}

// Leaves the JSON object open: the caller appends the criteria or the error and then the closing
// brace.
std::string PointJsonHead(long long point, const std::vector<double>& values) {
    return "{\"point\": " + std::to_string(point) + ", \"values\": " + JsonArray(values);
}

// Gives each filter the plain average of its criterion over the steps: 1, 2 and 6 become 3. The
// result is a bare member, without the braces of an enclosing object.
std::string CriteriaMeans(const TModellingResults& results) {
    std::string out = "\"criteria_mean\": {";
    bool first = true;
    for (const TErrorSeries& filter : ErrorSeries(results)) {
        double sum = 0;
        for (double criterion : filter.Criterion) sum += criterion;
        out += (first ? "\"" : ", \"") + std::string(filter.Key) + "\": " + JsonNumber(sum / filter.Criterion.size());
        first = false;
    }
    return out + "}";
}

// What a child hands over: 'S' or 'F', the point's CSV rows, NUL, its JSON.
std::string PointOutcome(long long point, const TSweepGrid& grid, TStudyInput study, TSSList& constants) {
    // study is a copy, but constants is a reference that Apply writes through. The parent's
    // constants keep their values because this runs in a child process, and the digest computed
    // after the run depends on that.
    grid.Apply(point, study, constants);
    const std::vector<double> values = grid.PointValues(point);
    TModellingResults results;
    TRunControl control;
    // The parallel work is spread over the points, so each run keeps to one thread.
    control.Threads = 1;
    const std::optional<TRunFailure> failure = RunModelling(study, constants, results, control);
    // The separator is added as a character; as the string literal "\0" it would append nothing,
    // and the parent could not split the report.
    if (failure)
        return "F" + SweepFailedPointRow(point, values, Cp1251ToUtf8(failure->Message)) + '\0' +
               PointJsonHead(point, values) + ", " + FailureJson(*failure) + "}";
    return "S" + SweepPointRows(point, values, results) + '\0' + PointJsonHead(point, values) + ", " +
           CriteriaMeans(results) + "}";
}

// Without the NUL there is no boundary between CSV and JSON, so a delivered text lacking it counts
// as incomplete too.
bool Complete(const TPointReport& report) { return report.Delivered && report.Text.find('\0') != std::string::npos; }

// The order matters: a complete report holds at least the NUL, so reading its first character is
// valid.
bool Failed(const TPointReport& report) { return !Complete(report) || report.Text[0] != 'S'; }

struct TPointTexts {
    bool Failed;
    std::string Csv, Json;
};

TPointTexts PointTexts(long long point, const TSweepGrid& grid, const TPointReport& report) {
    if (Complete(report)) {
        // The first character is the outcome tag and belongs to neither text. For "Sab", NUL, "{}"
        // the split is at 3, the CSV is the 2 characters "ab" and the JSON is "{}".
        const std::size_t split = report.Text.find('\0');
        return {Failed(report), report.Text.substr(1, split - 1), report.Text.substr(split + 1)};
    }
    // The child died or could not start: the point failed without a run's message.
    const std::vector<double> values = grid.PointValues(point);
    // An incomplete report's text serves as the failure message in both outputs, so the point
    // still gets its row and its JSON object.
    return {true, SweepFailedPointRow(point, values, report.Text),
            PointJsonHead(point, values) + ", \"error\": {\"message\": " + JsonString(report.Text) + "}}"};
}

// points holds just the points that were run, while point_count gives the size of the whole grid;
// with a part the two differ.
std::string SweepJson(const TSweepGrid& grid, const std::optional<std::pair<int, int>>& part,
                      const std::vector<TPointTexts>& points) {
    std::string out = "{\"sweep\": {\"axes\": [";
    for (std::size_t a = 0; a < grid.Axes.size(); ++a) {
        const TSweepAxis& axis = grid.Axes[a];
        out += std::string(a ? ", " : "") + "{\"name\": " + JsonString(axis.Name) +
               ", \"from\": " + JsonNumber(axis.From) + ", \"to\": " + JsonNumber(axis.To) +
               ", \"count\": " + std::to_string(axis.Count) + "}";
    }
    out += "], \"point_count\": " + std::to_string(grid.PointCount());
    if (part) out += ", \"part\": [" + std::to_string(part->first) + ", " + std::to_string(part->second) + "]";
    out += "}, \"points\": [";
    for (std::size_t p = 0; p < points.size(); ++p) out += (p ? ",\n  " : "\n  ") + points[p].Json;
    return out + (points.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace

// Checks the request and the grid first, so that a mistake in them ends the command before a child
// is started. The children then compute the points, and the parent alone assembles and writes the
// output texts.
int RunSweepCommand(const TBatchRequest& request) {
    CheckSweepRequest(request);
    TSSList constants;
    const TStudyInput study = RequestedStudy(request, constants);
    const TSweepGrid& grid = request.Sweep;
    CheckSweepGrid(grid, constants);

    const auto [index, count] = request.SweepPart.value_or(std::pair{1, 1});
    std::vector<long long> points;
    // Part index takes every count-th point, starting at index - 1: part 2/3 of 8 points gets 1, 4
    // and 7. Without --sweep-part the pair 1, 1 selects the whole grid. A part number above the
    // point count selects nothing, and the outputs then carry no points.
    for (long long point = index - 1; point < grid.PointCount(); point += count) points.push_back(point);

    std::vector<TPointReport> reports;
    {
        // The enclosing block ends the life of the progress object before the messages below go to
        // standard error.
        TSweepProgress progress(static_cast<long long>(points.size()));
        // For a sweep, Threads limits how many children run at once, not the threads of a run;
        // zero or less means the usable cores.
        reports = RunPointsInChildren(
            points, request.Threads > 0 ? request.Threads : UsableCores(),
            [&](long long point) { return PointOutcome(point, grid, study, constants); },
            [&](const TPointReport& report) { progress.PointDone(Failed(report)); });
    }

    std::vector<TPointTexts> texts;
    std::string csv =
        request.SweepPart ? PartMarkRecord(PartMark(index, count, grid, StudyDigest(study, constants))) : std::string();
    csv += SweepCsvHeading(grid);
    int failed = 0;
    // Pairs reports[p] with points[p], so the reports must come back in the order of points,
    // whichever child finishes first.
    for (std::size_t p = 0; p < points.size(); ++p) {
        texts.push_back(PointTexts(points[p], grid, reports[p]));
        csv += texts.back().Csv;
        failed += texts.back().Failed;
    }
    if (failed)
        std::cerr << "точек со сбоем: " << failed << " из " << points.size() << " (сообщения — в столбце status)\n";
    // Failed points do not hold back the outputs, which carry their messages. An unwritable output
    // returns esUsage, even when points have failed as well.
    try {
        if (request.CsvTarget) WriteOutputText(*request.CsvTarget, csv);
        if (request.JsonTarget) WriteOutputText(*request.JsonTarget, SweepJson(grid, request.SweepPart, texts));
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }
    return failed ? esFailed : esDone;
}
