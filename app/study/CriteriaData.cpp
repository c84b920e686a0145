/*
 * Lays out the curves of a criteria plot as matrix rows. CriteriaCurves decides which results
 * appear and in what order, and MakeCriteriaData fills one row per entry of that list.
 */
#include "app/study/CriteriaData.h"

#include "app/study/ReferenceRun.h"

// A curve's number is not its row: with five filters, no bound and only reference filter 1
// available, the list is 0 to 4, then 7, and curve 7 lands in row 6.
std::vector<int> CriteriaCurves(const TOptimalBound* bound, const TReferenceFilters* references) {
    std::vector<int> curves;
    for (int index = 0; index < kFilterCount; ++index) curves.push_back(index);
    if (bound && bound->Available()) curves.push_back(kFilterCount);
    if (references)
        for (int j = 0; j < kReferenceCount; ++j)
            if (references->Filters[j].Available()) curves.push_back(kFilterCount + 1 + j);
    return curves;
}

int CriteriaCurveSlot(int curve) {
    return curve <= kFilterCount ? CurveSlot(curve) : ReferenceTable()[curve - kFilterCount - 1].CurveSlot;
}

std::unique_ptr<TMatrix> MakeCriteriaData(const std::string& title,
                                          const std::array<const FilterResult*, kFilterCount>& filters,
                                          const TOptimalBound* bound, const TReferenceFilters* references) {
    // The first filter sets the number of steps, so every other result must cover at least as
    // many.
    const int n = filters[0]->MeanError->Rows();
    const std::vector<int> curves = CriteriaCurves(bound, references);
    auto data = std::make_unique<TMatrix>(1 + static_cast<int>(curves.size()), n, title);
    for (int k = 0; k < n; ++k) data->SetElement(0, k, k);
    for (int row = 1; row <= static_cast<int>(curves.size()); ++row) {
        const int curve = curves[row - 1];
        // bound and references may be null, but their curve numbers are listed only when they are
        // not.
        const FilterResult& record = curve < kFilterCount    ? *filters[curve]
                                     : curve == kFilterCount ? bound->Result
                                                             : references->Filters[curve - kFilterCount - 1].Result;
        for (int k = 0; k < n; ++k) data->SetElement(row, k, Criterion(record, k));
    }
    return data;
}

int CriteriaRow(int index) { return 1 + CurveSlot(index); }
