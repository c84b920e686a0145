// --merge OUT.csv PART.csv...: the parts of a sweep run as --sweep-part slices
// put back together, after checking that they belong to one sweep (the same
// study, the same axes), hold every point exactly once, in order and spelled
// as written, and that each point's rows are the ones its #point-rows record
// proves. The result is, byte for byte, the CSV the whole sweep writes in one
// process, and the exit status is the sweep's. The parts are read side by side
// as the result is written, in memory that does not grow with them.

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <map>
#include <stdexcept>

#include "app/study/CsvText.h"
#include "cli/Commands.h"
#include "cli/CsvRecordReader.h"
#include "cli/OutputFile.h"
#include "cli/SweepCsv.h"
#include "cli/WholeNumber.h"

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

std::string Quoted(const std::string& file) { return "«" + file + "»"; }

// One part as it is read: its mark, its heading, then point after point.
struct TPart {
    explicit TPart(const std::string& file) : Reader(file) {}
    TCsvRecordReader Reader;
    TSweepPartMark Mark;
    std::string Heading;
    long long Last = -1;  // the last point read
};

// "«F», строка L" before what is wrong there.
std::string Place(const TPart& part) {
    return Quoted(part.Reader.File()) + ", строка " + std::to_string(part.Reader.Line());
}

void ReadHead(TPart& part) {
    const std::string& file = part.Reader.File();
    const TCsvRecord* mark = part.Reader.Next();
    const std::optional<TSweepPartMark> read = mark ? ReadPartMark(*mark) : std::nullopt;
    const TCsvRecord* heading = read ? part.Reader.Next() : nullptr;
    if (!heading)
        throw TUsageError(Quoted(file) +
                          " — не часть перебора: в начале нет строки #sweep-part (её пишет --sweep-part)");
    // The point count sizes the merge: a damaged one must not.
    if (read->Points < 1 || read->Points > MaxSweepPoints)
        throw TUsageError(Quoted(file) + " — не часть перебора: в строке #sweep-part число точек " +
                          std::to_string(read->Points) + ", а в переборе их от 1 до " + std::to_string(MaxSweepPoints));
    part.Mark = *read;
    part.Heading = heading->Text;
}

void CheckSameSweep(const TPart& first, const TPart& part) {
    const std::string head =
        Quoted(part.Reader.File()) + " — часть другого перебора, чем " + Quoted(first.Reader.File()) + ": ";
    if (part.Mark.Study != first.Mark.Study) throw TUsageError(head + "другое исследование");
    if (part.Mark.Axes != first.Mark.Axes || part.Mark.Points != first.Mark.Points || part.Heading != first.Heading)
        throw TUsageError(head + "другие оси («" + part.Mark.Axes + "» и «" + first.Mark.Axes + "»)");
    if (part.Mark.Count != first.Mark.Count)
        throw TUsageError(head + "другое число частей (" + PartName(part.Mark) + " и " + PartName(first.Mark) + ")");
}

// The parts by their index, each given once, none missing.
std::vector<TPart*> PartsInOrder(std::vector<std::unique_ptr<TPart>>& parts) {
    const TSweepPartMark& sweep = parts.front()->Mark;
    // By the parts given, not by the count they claim.
    std::map<int, TPart*> byIndex;
    for (const auto& part : parts) {
        CheckSameSweep(*parts.front(), *part);
        if (part->Mark.Index < 1 || part->Mark.Index > sweep.Count)
            throw TUsageError(Quoted(part->Reader.File()) + ": нет части " + PartName(part->Mark));
        if (const auto twice = byIndex.find(part->Mark.Index); twice != byIndex.end())
            throw TUsageError("часть " + PartName(part->Mark) + " дана дважды: " +
                              Quoted(twice->second->Reader.File()) + " и " + Quoted(part->Reader.File()));
        byIndex[part->Mark.Index] = part.get();
    }
    std::vector<TPart*> inOrder;
    for (int index = 1; index <= sweep.Count; ++index) {
        if (!byIndex.count(index))
            throw TUsageError("нет части " + PartName(TSweepPartMark{index, sweep.Count, 0, {}, {}}));
        inOrder.push_back(byIndex[index]);
    }
    return inOrder;
}

// The point's rows from its part, checked against the record that proves them
// and written on. Returns whether the point failed.
bool MergePoint(TPart& part, long long point, std::size_t columns, TOutputFile* out) {
    const std::string number = std::to_string(point);
    const std::string missing = "нет точки " + number + ": её должна содержать часть " + PartName(part.Mark) + ", ";
    std::string rows;
    long long count = 0;
    bool failed = false;
    for (;;) {
        const TCsvRecord* record = part.Reader.Next();
        if (!record) throw TUsageError(missing + Quoted(part.Reader.File()) + " (она кончается раньше)");
        if (const std::optional<TPointProof> proof = ReadPointProof(*record)) {
            if (count == 0) throw TUsageError(missing + Place(part) + " (запись #point-rows без строк)");
            if (*proof != TPointProof{point, count, RowsDigest(rows)})
                throw TUsageError(Place(part) + ": строки точки " + number +
                                  " не те, что записаны при расчёте (их запись #point-rows: «" +
                                  std::string(record->Text.substr(0, record->Text.size() - 2)) + "», а прочитано " +
                                  std::to_string(count) + " строк): часть повреждена");
            break;
        }
        const std::string& field = record->Fields.front();
        if (field != number) {
            long long other = -1;
            // A point of the part, spelled as the sweep spells it ("02" is not point 2).
            const bool isPoint = ReadWhole(field, other) && std::to_string(other) == field && other >= 0 &&
                                 other < part.Mark.Points && other % part.Mark.Count == part.Mark.Index - 1;
            if (!isPoint)
                throw TUsageError(Place(part) + ": строка с точкой «" + field + "», которой нет в части " +
                                  PartName(part.Mark));
            if (count > 0)
                throw TUsageError(Place(part) + ": после строк точки " + number +
                                  " нет записи #point-rows: часть повреждена");
            if (other <= part.Last) throw TUsageError(Place(part) + ": точка " + field + " встречается дважды");
            throw TUsageError(missing + Place(part) + " (вместо неё — точка " + field + ")");
        }
        if (record->Fields.size() != columns)
            throw TUsageError(Place(part) + ": в строке точки " + number + " полей " +
                              std::to_string(record->Fields.size()) + ", а столбцов " + std::to_string(columns));
        failed = failed || SweepRowStatus(record->Fields) != SweepOkStatus;
        rows += record->Text;
        ++count;
    }
    if (out) out->Append(rows);
    part.Last = point;
    return failed;
}

struct TMerged {
    long long Points = 0, Failed = 0;
};

// Reads every part through, checking each point, and writes the whole sweep
// to out (nothing without it).
TMerged MergeParts(const std::vector<std::string>& files, TOutputFile* out) {
    std::vector<std::unique_ptr<TPart>> parts;
    for (const std::string& file : files) {
        parts.push_back(std::make_unique<TPart>(file));
        ReadHead(*parts.back());
    }
    const std::vector<TPart*> inOrder = PartsInOrder(parts);
    const TSweepPartMark& sweep = inOrder.front()->Mark;
    const std::size_t columns = ReadCsvRecords(inOrder.front()->Heading).front().Fields.size();
    if (out) out->Append(inOrder.front()->Heading);
    TMerged merged{sweep.Points, 0};
    for (long long point = 0; point < sweep.Points; ++point)
        merged.Failed += MergePoint(*inOrder[point % sweep.Count], point, columns, out);
    for (TPart* part : inOrder)
        if (const TCsvRecord* extra = part->Reader.Next()) {
            long long point = -1;
            const std::string& field = extra->Fields.front();
            if (ReadWhole(field, point) && point >= 0 && point <= part->Last)
                throw TUsageError(Place(*part) + ": точка " + field + " встречается дважды");
            throw TUsageError(Place(*part) + ": запись после последней точки части " + PartName(part->Mark));
        }
    return merged;
}

}  // namespace

int RunMergeCommand(const TBatchRequest& request) {
    if (request.MergeParts.empty()) throw TUsageError("для --merge нужны файлы частей: --merge OUT.csv PART.csv...");
    // Writing over a part would lose it, should the merge ever need to be done again.
    for (const std::string& file : request.MergeParts) {
        std::error_code error;
        if (request.MergeTarget != "-" && std::filesystem::equivalent(request.MergeTarget, file, error))
            throw TUsageError(Quoted(request.MergeTarget) +
                              " — это часть, которая читается; результат в неё не пишется");
    }
    TMerged merged;
    try {
        // Standard output cannot take back what it was given: the parts are checked through first.
        if (request.MergeTarget == "-") MergeParts(request.MergeParts, nullptr);
        TOutputFile out(request.MergeTarget);
        merged = MergeParts(request.MergeParts, &out);
        out.Commit();
    } catch (const TOutputError& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    }
    if (merged.Failed)
        std::cerr << "точек со сбоем: " << merged.Failed << " из " << merged.Points
                  << " (сообщения — в столбце status)\n";
    return merged.Failed ? esFailed : esDone;
}
