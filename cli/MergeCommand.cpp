// --merge OUT.csv PART.csv...: the parts of a sweep run as --sweep-part slices
// put back together, after checking that they belong to one sweep (the same
// study, the same axes) and hold every point exactly once. The result is,
// byte for byte, the CSV the whole sweep writes in one process.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "app/study/CsvText.h"
#include "cli/Commands.h"
#include "cli/OutputText.h"
#include "cli/SweepCsv.h"
#include "cli/WholeNumber.h"
#include "platform/Cp1251.h"
#include "platform/FileErrors.h"

namespace {

// The call runs during static initialisation, and the bool only gives it a place to happen. The
// handler stores the target alone; RunMergeCommand takes the parts from request.MergeParts.
const bool kMergeRegistered =
    RegisterBatchOption({"--merge", "OUT.csv", "собрать части перебора: --merge OUT.csv PART.csv...",
                         TBatchMode::bmMerge, 48, [](TBatchRequest& request, const std::string& value) {
                             if (value.empty()) throw TUsageError("для --merge нужен файл результата");
                             request.Mode = TBatchMode::bmMerge;
                             request.MergeTarget = value;
                         }});

// One input file as ReadPart accepted it: Records has at least two entries, so Records[1], the
// heading, can be read without a check.
struct TPart {
    std::string File;
    std::string Text;
    std::vector<TCsvRecord> Records;  // the mark, the heading, then the points' rows
    TSweepPartMark Mark;
};

std::string Quoted(const std::string& file) { return "«" + file + "»"; }

// Reads in binary mode so that line ends reach the merged file unchanged. Every refusal is a
// TUsageError naming the file.
TPart ReadPart(const std::string& file) {
    TPart part{file, {}, {}, {}};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // Catches a failed open and a read that broke off. An empty file sets the fail bit of text,
    // not of in, so it gets past this test and goes on to the parsing.
    if (!in || in.bad())
        throw TUsageError(Cp1251ToUtf8(Cp1251("Не удалось прочитать файл ") + Utf8ToCp1251(Quoted(file)) + ": " +
                                       FileErrorReason(errno) + "."));
    part.Text = text.str();
    try {
        part.Records = ReadCsvRecords(part.Text);
    } catch (const std::invalid_argument&) {
        throw TUsageError(Quoted(file) + " — не CSV-файл части перебора");
    }
    // front() needs a record, so an empty list counts as having no mark. A part with a mark and a
    // heading but no rows is accepted here; if points are missing, the merge finds that out later.
    const std::optional<TSweepPartMark> mark = part.Records.empty() ? std::nullopt : ReadPartMark(part.Records.front());
    if (!mark || part.Records.size() < 2)
        throw TUsageError(Quoted(file) +
                          " — не часть перебора: в начале нет строки #sweep-part (её пишет --sweep-part)");
    // The point count sizes the merge: a damaged one must not.
    if (mark->Points < 1 || mark->Points > MaxSweepPoints)
        throw TUsageError(Quoted(file) + " — не часть перебора: в строке #sweep-part число точек " +
                          std::to_string(mark->Points) + ", а в переборе их от 1 до " + std::to_string(MaxSweepPoints));
    part.Mark = *mark;
    return part;
}

// Compares a part with the first one given, which trivially matches itself. The part's own index
// is left to the caller, since it has to differ.
void CheckSameSweep(const TPart& first, const TPart& part) {
    const std::string head = Quoted(part.File) + " — часть другого перебора, чем " + Quoted(first.File) + ": ";
    if (part.Mark.Study != first.Mark.Study) throw TUsageError(head + "другое исследование");
    // The headings are compared as raw text, because only the first part's heading is written and
    // it must hold for all rows.
    if (part.Mark.Axes != first.Mark.Axes || part.Mark.Points != first.Mark.Points ||
        part.Records[1].Text != first.Records[1].Text)
        throw TUsageError(head + "другие оси («" + part.Mark.Axes + "» и «" + first.Mark.Axes + "»)");
    if (part.Mark.Count != first.Mark.Count)
        throw TUsageError(head + "другое число частей (" + PartName(part.Mark) + " и " + PartName(first.Mark) + ")");
}

}  // namespace

// All checks come before the one call that writes, so a refused merge leaves the target as it was.
int RunMergeCommand(const TBatchRequest& request) {
    if (request.MergeParts.empty()) throw TUsageError("для --merge нужны файлы частей: --merge OUT.csv PART.csv...");
    // Writing over a part would lose it, should the merge ever need to be done again.
    for (const std::string& file : request.MergeParts) {
        std::error_code error;
        // With an error code, equivalent returns false instead of throwing, so a target that does
        // not exist yet passes. It compares the files themselves, so a link to a part is caught as
        // well.
        if (request.MergeTarget != "-" && std::filesystem::equivalent(request.MergeTarget, file, error))
            throw TUsageError(Quoted(request.MergeTarget) +
                              " — это часть, которая читается; результат в неё не пишется");
    }
    // All parts are read before byIndex and holder take their addresses; a later push_back could
    // move the elements and leave those pointers dangling.
    std::vector<TPart> parts;
    for (const std::string& file : request.MergeParts) parts.push_back(ReadPart(file));

    const TSweepPartMark& sweep = parts.front().Mark;
    // By the parts given, not by the count they claim.
    std::map<int, const TPart*> byIndex;
    for (const TPart& part : parts) {
        CheckSameSweep(parts.front(), part);
        if (part.Mark.Index < 1 || part.Mark.Index > sweep.Count)
            throw TUsageError(Quoted(part.File) + ": нет части " + PartName(part.Mark));
        if (const auto twice = byIndex.find(part.Mark.Index); twice != byIndex.end())
            throw TUsageError("часть " + PartName(part.Mark) + " дана дважды: " + Quoted(twice->second->File) + " и " +
                              Quoted(part.File));
        byIndex[part.Mark.Index] = &part;
    }
    // Count comes from the file and may be huge, but the loop throws at the first gap. Since the
    // indexes are distinct, it goes at most one step beyond the number of parts given.
    for (int index = 1; index <= sweep.Count; ++index)
        if (!byIndex.count(index)) throw TUsageError("нет части " + PartName(TSweepPartMark{index, sweep.Count}));

    // Each point's rows, from the one part that holds it.
    std::vector<std::string> rows(static_cast<std::size_t>(sweep.Points));
    // Null means that no row of the point has been seen, which tells both a repeated point and a
    // missing one.
    std::vector<const TPart*> holder(rows.size(), nullptr);
    for (const TPart& part : parts) {
        // -1 equals no accepted point, so the first row always counts as a new point.
        long long last = -1;
        for (std::size_t r = 2; r < part.Records.size(); ++r) {
            const std::string& field = part.Records[r].Fields.front();
            long long point = -1;
            // Points are dealt out in turn: with Count 3, part 2 holds points 1, 4, 7, as 4 % 3 =
            // 1 = Index - 1. The range tests come first, so the point is a valid index into holder
            // and rows below.
            if (!ReadWhole(field, point) || point < 0 || point >= sweep.Points ||
                point % sweep.Count != part.Mark.Index - 1)
                throw TUsageError(Quoted(part.File) + ": строка с точкой «" + field + "», которой нет в части " +
                                  PartName(part.Mark));
            // A point may have several rows, but they must be adjacent. Points 1, 1, 4 pass; 1, 4,
            // 1 is refused, even within one file.
            if (point != last && holder[point])
                throw TUsageError("точка " + field + " встречается дважды: в " + Quoted(holder[point]->File) + " и в " +
                                  Quoted(part.File));
            holder[point] = &part;
            rows[point] += part.Records[r].Text;
            last = point;
        }
    }
    // One heading and no part mark, then the points in numerical order, whatever the order of the
    // files on the command line.
    std::string csv(parts.front().Records[1].Text);
    for (std::size_t point = 0; point < rows.size(); ++point) {
        if (!holder[point]) {
            // The same dealing in reverse: point 7 of 3 parts belongs to part 7 % 3 + 1 = 2. at()
            // finds it, because every index from 1 to Count was checked above.
            const TPart& owner = *byIndex.at(static_cast<int>(point % sweep.Count) + 1);
            throw TUsageError("нет точки " + std::to_string(point) + ": её должна содержать часть " +
                              PartName(owner.Mark) + ", " + Quoted(owner.File));
        }
        csv += rows[point];
    }
    // A failed write becomes an exit status here, whereas the TUsageError of the checks above
    // passes to the caller.
    try {
        WriteOutputText(request.MergeTarget, csv);
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }
    return esDone;
}
