/*
 * Gives the accuracy plots their fixed look and builds the criteria legend from the curve numbers
 * CriteriaCurves returns for the bound and references at hand.
 */
#include "app/views/AccuracyPlots.h"

#include "app/study/CriteriaData.h"
#include "app/study/OptimalTexts.h"
#include "app/study/ValidationResults.h"
#include "platform/Cp1251.h"
#include "plot/VelaGraphic.h"

void SetUpAccuracyPlot(TVelaGraphic& plot) {
    plot.AutoGrid = false;
    plot.SetGrid(4, 5);
    // The abscissae are the steps k.
    plot.WholeX = true;
    plot.SetDrawMode(1);
}

std::vector<TCurveKey> CriteriaLegend(const TModellingResults& results, bool validation) {
    // The run's own references decide this even for the validation legend; with validation set,
    // results.Validation must exist.
    if (!results.References) return {};
    const TOptimalBound* bound = validation ? results.Validation->Optimal.get() : results.Optimal.get();
    const TReferenceFilters* references = validation ? results.Validation->References.get() : results.References.get();
    std::vector<TCurveKey> keys;
    for (int curve : CriteriaCurves(bound, references)) {
        // Numbers below kFilterCount are filters, kFilterCount itself is the bound, and
        // kFilterCount + 1 is row 0 of the reference table.
        const std::string& name = curve < kFilterCount    ? FilterName(curve)
                                  : curve == kFilterCount ? OptimalTexts().Name
                                                          : ReferenceTable()[curve - kFilterCount - 1].Name;
        keys.push_back({QString::fromStdString(Cp1251ToUtf8(name)), CriteriaCurveSlot(curve)});
    }
    return keys;
}
