/*
 * Gathers the criterion curves of the filters, and of the bound when it is available, in one
 * matrix whose row 0 counts the columns from 0.
 */
#include "app/study/CriteriaData.h"

std::unique_ptr<TMatrix> MakeCriteriaData(const std::string& title,
                                          const std::array<const FilterResult*, kFilterCount>& filters,
                                          const TOptimalBound* bound) {
    const int n = filters[0]->MeanError->Rows();
    const bool withBound = bound && bound->Available();
    const int curves = kFilterCount + (withBound ? 1 : 0);
    auto data = std::make_unique<TMatrix>(1 + curves, n, title);
    for (int k = 0; k < n; ++k) data->SetElement(0, k, k);
    for (int index = 0; index < curves; ++index) {
        // Index kFilterCount is reached only with an available bound, so the null pointer is not
        // followed.
        const FilterResult& record = index < kFilterCount ? *filters[index] : bound->Result;
        for (int k = 0; k < n; ++k) data->SetElement(CriteriaRow(index), k, Criterion(record, k));
    }
    return data;
}

int CriteriaRow(int index) { return 1 + CurveSlot(index); }
