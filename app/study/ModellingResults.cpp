/*
 * Holds the lifetime and lookup code of a run's results. One table of member pointers maps a
 * filter's index to its field, and Complete and Clear both reach the filters through it. Clear
 * also serves as the destructor's body, and a failed run calls it at whatever stage it had
 * reached, so it has to cope with fields that were never filled.
 */
#include "app/study/MeasuredResults.h"
#include "app/study/ModellingRun.h"
#include "app/study/FilterConsistency.h"
#include "app/study/ReferenceRun.h"
#include "app/study/RunTexts.h"
#include "app/study/ValidationResults.h"
#include "platform/Exceptions.h"

namespace {

// The order is the index order used everywhere else, FilterName included; moving an entry would
// put results under another filter's name.
FilterResult TModellingResults::* const kFilterRecords[kFilterCount] = {
    &TModellingResults::FResultAOF, &TModellingResults::FResultMAOF, &TModellingResults::FResultDUOF,
    &TModellingResults::FResultFOS, &TModellingResults::FResultMFOS};

// The estimates are there only when the run was asked to keep them.
bool Filled(const FilterResult& result) { return result.MeanError && result.ErrorVariance; }

}  // namespace

// Defined here and not in the header, where the types behind several unique_ptr members are only
// declared; destroying them needs the full definitions.
TModellingResults::TModellingResults() = default;
TModellingResults::~TModellingResults() { Clear(); }

TValidationResults::~TValidationResults() {
    for (FilterResult& filter : Filters) ReleaseFilterResult(filter);
}

// The bound, the references and the validation do not count, since a run may be asked to go
// without them.
bool TModellingResults::Complete() const {
    if (!FStates || !FMeasurements || !FStateMean || !FStateVariance || !DispersionData || !CriteriaData) return false;
    for (int i = 0; i < kFilterCount; ++i)
        if (!Filled(Filter(i))) return false;
    return true;
}

const FilterResult& TModellingResults::Filter(int index) const {
    if (index < 0 || index >= kFilterCount) throw EListError(RunTexts().NoSuchFilter);
    return this->*kFilterRecords[index];
}

FilterResult& TModellingResults::Filter(int index) {
    return const_cast<FilterResult&>(static_cast<const TModellingResults&>(*this).Filter(index));
}

void TModellingResults::Clear() {
    ReleaseObject(FStateMean);
    ReleaseObject(FStateVariance);
    ReleaseObject(FStates);
    ReleaseObject(FMeasurements);
    for (int i = 0; i < kFilterCount; ++i) ReleaseFilterResult(Filter(i));
    ReleaseObject(DispersionData);
    ReleaseObject(CriteriaData);
    Optimal.reset();
    References.reset();
    Consistency.reset();
    Validation.reset();
    // RunModelling looks at this after a run, and one left from an earlier run would make it
    // repeat a good run on the exact engine.
    ValidationFailure.reset();
    Measured.reset();
    MeasuredFailure.reset();
    Trained.reset();
}

const std::string& FilterName(int index) {
    if (index < 0 || index >= kFilterCount) throw EListError(RunTexts().NoSuchFilter);
    return FilterTable()[index].Name;
}
