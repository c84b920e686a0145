/*
 * Turns a finished run into one CSV text, with a column per quantity and a row per step.
 * ErrorSeries gathers the filters' error series, ResultsColumns lays them out under their
 * headings, and ResultsCsv writes the columns out as records. The series refer to vectors held by
 * the results, so the results must outlive them, while the columns copy their numbers. Vectors are
 * dereferenced without a null check, so the run must be complete.
 */
#include "app/study/ResultsCsv.h"

#include "app/study/CriteriaData.h"
#include "app/study/CsvText.h"
#include "app/study/FilterKeys.h"
#include "app/study/ReferenceRun.h"
#include "app/study/ValidationResults.h"
#include "core/ExactNumber.h"

namespace {

std::vector<double> Values(const TVector& vector) {
    std::vector<double> values(vector.Rows());
    for (int k = 0; k < vector.Rows(); ++k) values[k] = vector.GetElement(k);
    return values;
}

std::vector<double> Row(const TMatrix& matrix, int row) {
    std::vector<double> values(matrix.Cols());
    for (int k = 0; k < matrix.Cols(); ++k) values[k] = matrix.GetElement(row, k);
    return values;
}

// A sample's five filters (filter(i)) in the window's order, then its bound when it was available.
template <class Filter>
std::vector<TErrorSeries> SampleSeries(Filter filter, const TOptimalBound* optimal, const TMatrix& criteria) {
    // The filter argument returns a result by index, so the run and its validation sample share
    // this code though they store their filters differently. Each criterion is copied from the row
    // CriteriaRow gives; the bound uses index kFilterCount, one past the last filter.
    std::vector<TErrorSeries> series;
    for (int i = 0; i < kFilterCount; ++i)
        series.push_back(
            {FilterTable()[i].Key, *filter(i).MeanError, *filter(i).ErrorVariance, Row(criteria, CriteriaRow(i))});
    if (optimal && optimal->Available())
        series.push_back({OptimalKey, *optimal->Result.MeanError, *optimal->Result.ErrorVariance,
                          Row(criteria, CriteriaRow(kFilterCount))});
    return series;
}

struct TResultsColumn {
    std::string Heading;
    std::vector<double> Values;  // one per step
};

std::vector<TResultsColumn> ResultsColumns(const TModellingResults& results) {
    // Row 0 of the criteria data supplies the step column, and with it the row count of the table.
    std::vector<TResultsColumn> columns{{"k", Row(*results.CriteriaData, 0)}};
    const auto sample = [&columns](const TVector& mean, const TVector& variance,
                                   const std::vector<TErrorSeries>& filters, const std::string& suffix) {
        columns.push_back({"M[x]" + suffix, Values(mean)});
        columns.push_back({"D[x]" + suffix, Values(variance)});
        for (const TErrorSeries& filter : filters) {
            const std::string key(filter.Key);
            columns.push_back({"M[e] " + key + suffix, Values(filter.MeanError)});
            columns.push_back({"D[e] " + key + suffix, Values(filter.ErrorVariance)});
            columns.push_back({"I[e] " + key + suffix, filter.Criterion});
        }
    };
    // The run's columns come first, without a suffix. With five filters and no bound, references
    // or validation sample, the table has 1 + 2 + 5 * 3 = 18 columns.
    sample(*results.FStateMean, *results.FStateVariance, ErrorSeries(results), "");
    if (const TValidationResults* validation = results.Validation.get())
        sample(*validation->StateMean, *validation->StateVariance,
               SampleSeries([validation](int i) -> const FilterResult& { return validation->Filters[i]; },
                            validation->Optimal.get(), *validation->CriteriaData),
               " val");
    return columns;
}

}  // namespace

std::vector<TErrorSeries> ErrorSeries(const TModellingResults& results) {
    std::vector<TErrorSeries> series =
        SampleSeries([&results](int i) -> const FilterResult& { return results.Filter(i); }, results.Optimal.get(),
                     *results.CriteriaData);
    if (results.References)
        for (int j = 0; j < kReferenceCount; ++j)
            if (const TReferenceResult& reference = results.References->Filters[j]; reference.Available()) {
                // For a reference filter the criterion is computed here step by step from its own
                // result, not read from the criteria data.
                std::vector<double> criterion(reference.Result.MeanError->Rows());
                for (int k = 0; k < static_cast<int>(criterion.size()); ++k)
                    criterion[k] = Criterion(reference.Result, k);
                series.push_back({ReferenceTable()[j].Key, *reference.Result.MeanError, *reference.Result.ErrorVariance,
                                  std::move(criterion)});
            }
    return series;
}

std::string ResultsCsv(const TModellingResults& results) {
    const std::vector<TResultsColumn> columns = ResultsColumns(results);
    std::vector<std::string> fields;
    for (const TResultsColumn& column : columns) fields.push_back(column.Heading);
    std::string csv = CsvRecord(fields);
    // The first column sets the number of rows; the others are indexed without a check, so each
    // must hold at least as many values.
    for (std::size_t k = 0; k < columns.front().Values.size(); ++k) {
        fields.clear();
        for (const TResultsColumn& column : columns) fields.push_back(ExactNumberText(column.Values[k]));
        csv += CsvRecord(fields);
    }
    return csv;
}
