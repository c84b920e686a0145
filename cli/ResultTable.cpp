/*
 * Lays out a finished run as aligned text tables in UTF-8. PrintResultTable chooses a printer by
 * the filter number and, where the run has a validation sample, runs the printer again on it. The
 * optimal and sample printers take filter results through a callback, so the same code serves both
 * samples. A printer first collects its rows as strings and then hands them to PrintRows, because
 * column widths are known only once the whole table is there.
 */
#include "cli/ResultTable.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/study/OptimalTexts.h"
#include "app/study/ReferenceRun.h"
#include "app/study/RunTexts.h"
#include "app/study/ValidationResults.h"
#include "cli/FilterNames.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"

namespace {

// ---- Texts of the table ------------------------------------------------------

const char* const kValidationTitle = "Проверочная выборка";
// PrintReferenceTable puts the half-width from ConsistencyBand after this text, so it has to end
// in the plus-minus sign and a blank.
const char* const kConsistencyBand = "ANEES согласованного фильтра: 1 ± ";

// A filter's caption as the window's button has it, without the blank the DUOF's ends in.
std::string Caption(int filter) {
    std::string caption = Cp1251ToUtf8(FilterTable()[filter].Caption);
    // With no trailing blank this erases from the end, that is nothing. For a caption of blanks
    // only, find_last_not_of gives npos, npos + 1 wraps to 0, and the caption becomes empty.
    caption.erase(caption.find_last_not_of(' ') + 1);
    return caption;
}

// ---- Layout ------------------------------------------------------------------------

using TRow = std::vector<std::string>;

// UTF-8 text width in characters.
std::size_t Width(const std::string& text) {
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 are the continuation
    // bytes. A Cyrillic letter takes two bytes but counts once, so padding by size() would shift
    // the columns.
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The rows must not be empty, and no row may be longer than the first one, which sets the number
// of columns.
void PrintRows(std::ostream& out, const std::vector<TRow>& rows) {
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const TRow& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    for (const TRow& row : rows) {
        // Right-aligns the cells: in a column 5 wide, "0.5" gets two blanks before it. Columns are
        // parted by two more blanks, with none before the first.
        for (std::size_t c = 0; c < row.size(); ++c)
            out << (c ? "  " : "") << std::string(widths[c] - Width(row[c]), ' ') << row[c];
        out << '\n';
    }
}

// The bound in full, then I[e] of each filter over the bound's: how much each gives away.
void PrintOptimalTable(std::ostream& out, const TVector& stateMean, const TVector& stateVariance,
                       const TOptimalBound* bound, const std::function<const FilterResult&(int)>& filterOf) {
    out << Cp1251ToUtf8(OptimalTexts().Caption) << " (" << OptimalKey << ")\n";
    // A null bound leaves just the caption. A bound that could not be had also prints its reason,
    // and neither case reads the result below.
    if (!bound || !bound->Available()) {
        if (bound) out << Cp1251ToUtf8(bound->Unavailable) << '\n';
        return;
    }
    std::vector<TRow> rows;
    TRow heading{"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"};
    for (const TFilterFacts& f : FilterTable()) heading.push_back(std::string(f.Key) + "/" + std::string(OptimalKey));
    rows.push_back(heading);
    for (int k = 0; k < stateMean.Rows(); ++k) {
        // The bound's criterion is the divisor for the whole row, so it is taken once per step.
        const double optimal = Criterion(bound->Result, k);
        TRow row{std::to_string(k),
                 RealToText(stateMean.GetElement(k)),
                 RealToText(stateVariance.GetElement(k)),
                 RealToText(bound->Result.MeanError->GetElement(k)),
                 RealToText(bound->Result.ErrorVariance->GetElement(k)),
                 RealToText(optimal)};
        // A filter with 0.6 against a bound of 0.5 shows 1.2. The columns follow the index 0 to
        // kFilterCount - 1, which has to agree with the order and length of FilterTable used for
        // the heading.
        for (int i = 0; i < kFilterCount; ++i) row.push_back(RealToText(Criterion(filterOf(i), k) / optimal));
        rows.push_back(row);
    }
    PrintRows(out, rows);
}

// A reference filter in full, with what it believes of itself: its mean own
// variance P and ANEES, 1 within the band for a consistent filter.
void PrintReferenceTable(std::ostream& out, const TModellingResults& results, int index) {
    out << Cp1251ToUtf8(ReferenceTable()[index].Caption) << " (" << ReferenceTable()[index].Key << ")\n";
    // References must be set here. RunStudyCommand sees to it by refusing a reference table when
    // the study does not ask for references.
    const TReferenceResult& reference = results.References->Filters[index];
    if (!reference.Available()) {
        out << Cp1251ToUtf8(reference.Unavailable) << '\n';
        return;
    }
    std::vector<TRow> rows{{"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]", "P", "ANEES"}};
    for (int k = 0; k < results.FStateMean->Rows(); ++k)
        rows.push_back(
            {std::to_string(k), RealToText(results.FStateMean->GetElement(k)),
             RealToText(results.FStateVariance->GetElement(k)), RealToText(reference.Result.MeanError->GetElement(k)),
             RealToText(reference.Result.ErrorVariance->GetElement(k)), RealToText(Criterion(reference.Result, k)),
             RealToText(reference.Consistency.OwnVariance[k]), RealToText(reference.Consistency.Anees[k])});
    PrintRows(out, rows);
    // The band depends on the number of columns of FStates, not on the step, so one line under the
    // table serves its rows.
    out << kConsistencyBand << RealToText(ConsistencyBand(results.FStates->Cols())) << '\n';
}

// One sample's table; filterOf gives the sample's result of filter i.
void PrintSampleTable(std::ostream& out, const TVector& stateMean, const TVector& stateVariance,
                      const std::function<const FilterResult&(int)>& filterOf, int filter) {
    std::vector<TRow> rows;
    // A negative number selects the comparison of the filters. The heading chosen here and the
    // cells added in the step loop must branch alike, or PrintRows gets rows of the wrong length.
    if (filter < 0) {
        out << Cp1251ToUtf8(RunTexts().CriteriaTitle) << '\n';
        TRow heading{"k", "M[x]", "D[x]"};
        for (const TFilterFacts& f : FilterTable()) heading.push_back("I[e] " + std::string(f.Key));
        rows.push_back(heading);
    } else {
        out << Caption(filter) << " (" << FilterTable()[filter].Key << ")\n";
        rows.push_back({"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"});
    }
    for (int k = 0; k < stateMean.Rows(); ++k) {
        TRow row{std::to_string(k), RealToText(stateMean.GetElement(k)), RealToText(stateVariance.GetElement(k))};
        if (filter < 0) {
            for (int i = 0; i < kFilterCount; ++i) row.push_back(RealToText(Criterion(filterOf(i), k)));
        } else {
            // Bound by reference, so the filter's vectors are not copied at each step.
            const FilterResult& chosen = filterOf(filter);
            row.push_back(RealToText(chosen.MeanError->GetElement(k)));
            row.push_back(RealToText(chosen.ErrorVariance->GetElement(k)));
            row.push_back(RealToText(Criterion(chosen, k)));
        }
        rows.push_back(row);
    }
    PrintRows(out, rows);
}

}  // namespace

void PrintResultTable(std::ostream& out, const TModellingResults& results, int filter) {
    // Tested first, so OptimalTable has to stay below ReferenceTables or it would be taken for a
    // reference index. The return also skips the validation part, for which there are no reference
    // results.
    if (filter >= ReferenceTables) return PrintReferenceTable(out, results, filter - ReferenceTables);
    // The return type is spelled out because a lambda would otherwise return a copy, and the
    // std::function that promises a reference would then refer to a destroyed temporary.
    const auto training = [&](int i) -> const FilterResult& { return results.Filter(i); };
    if (filter == OptimalTable)
        PrintOptimalTable(out, *results.FStateMean, *results.FStateVariance, results.Optimal.get(), training);
    else
        PrintSampleTable(out, *results.FStateMean, *results.FStateVariance, training, filter);
    // Without a validation sample the pointer is null and the output ends after the first table.
    if (const TValidationResults* validation = results.Validation.get()) {
        out << '\n' << kValidationTitle << " (R2 = " << validation->Iterations << ")\n";
        const auto sample = [&](int i) -> const FilterResult& { return validation->Filters[i]; };
        if (filter == OptimalTable)
            PrintOptimalTable(out, *validation->StateMean, *validation->StateVariance, validation->Optimal.get(),
                              sample);
        else
            PrintSampleTable(out, *validation->StateMean, *validation->StateVariance, sample, filter);
    }
}
