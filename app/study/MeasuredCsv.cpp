/*
 * Writes estimates on measured series as CSV rows, nested by series, step and filter. One record
 * buffer is reused throughout: the outer loops set its first three fields, and each filter's block
 * overwrites the other five. Rows collect in a string that is handed to the callback once per
 * series, so memory is bounded by one series' text.
 */
#include "app/study/MeasuredCsv.h"

#include "app/study/CsvText.h"
#include "app/study/FilterKeys.h"
#include "core/ExactNumber.h"
#include "platform/Cp1251.h"

void WriteMeasuredCsv(const TMeasuredResults& measured, const std::function<void(std::string_view)>& append) {
    append(CsvRecord({"series", "k", "y", "filter", "estimate", "own_variance", "band_low", "band_high"}));
    // The positions follow the heading's order, so a column added there needs its index changed in
    // all three blocks below.
    std::vector<std::string> fields(8);
    std::string csv;
    for (int j = 0; j < measured.Count(); ++j) {
        csv.clear();
        fields[0] = Cp1251ToUtf8(measured.Names[j]);
        for (int k = 0; k < measured.Steps(); ++k) {
            fields[1] = std::to_string(k);
            fields[2] = ExactNumberText(measured.Measurements->GetElement(k, j));
            for (int f = 0; f < kFilterCount; ++f) {
                const double estimate = measured.Estimates[f]->GetElement(k, j);
                // An estimate of 1.5 with D[e] = 0.25 has half = 2·0.5 = 1, so the band runs from
                // 0.5 to 2.5.
                const double half = measured.BandHalfWidth(f, k);
                fields[3] = FilterTable()[f].Key;
                fields[4] = ExactNumberText(estimate);
                fields[5] = measured.OwnVariance[f] ? ExactNumberText(measured.OwnVariance[f]->GetElement(k, j)) : "";
                fields[6] = ExactNumberText(estimate - half);
                fields[7] = ExactNumberText(estimate + half);
                csv += CsvRecord(fields);
            }
            // The pointer is tested in the loop condition, so a run without references makes no
            // pass.
            for (int f = 0; measured.References && f < kReferenceCount; ++f) {
                const TReferenceResult& reference = measured.References->Filters[f];
                // This test must precede the band: an unavailable reference has no band variances
                // to index, and it gets no row at all.
                if (!reference.Available()) continue;
                const double estimate = reference.Result.Estimates->GetElement(k, j);
                const double half = measured.ReferenceBandHalfWidth(f, k);
                fields[3] = ReferenceTable()[f].Key;
                fields[4] = ExactNumberText(estimate);
                fields[5] = ExactNumberText(reference.OwnVariance->GetElement(k, j));
                fields[6] = ExactNumberText(estimate - half);
                fields[7] = ExactNumberText(estimate + half);
                csv += CsvRecord(fields);
            }
            if (measured.Optimal && measured.Optimal->Available()) {
                const double estimate = measured.Optimal->Result.Estimates->GetElement(k, j);
                const double half = measured.OptimalBandHalfWidth(k);
                fields[3] = OptimalKey;
                fields[4] = ExactNumberText(estimate);
                fields[5] = ExactNumberText(measured.Optimal->OwnVariance(k, j));
                fields[6] = ExactNumberText(estimate - half);
                fields[7] = ExactNumberText(estimate + half);
                csv += CsvRecord(fields);
            }
        }
        append(csv);
    }
}
