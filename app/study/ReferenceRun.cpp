#include "app/study/ReferenceRun.h"

#include "app/study/ReferenceTexts.h"

namespace {

using TReferenceRun = TReferenceResult (*)(const TStudyInput&, const TSSList&, TColumnWork&, const TMatrix&,
                                           const TMatrix&, const TParticleOptions&);

struct TReferenceSteps {
    TReferenceRun Run;
    const std::string TReferenceTexts::*Stage;
};

// In the order of ReferenceTable().
const TReferenceSteps kSteps[kReferenceCount] = {{RunParticleFilter, &TReferenceTexts::ParticleStage}};

}  // namespace

void RunReferenceFilters(const TStudyInput& input, const TSSList& constants, TColumnWork& work, const TMatrix& states,
                         const TMatrix& measurements, const TParticleOptions& options, TReferenceFilters& references,
                         const std::function<void(const std::string&)>& enter) {
    for (int index = 0; index < kReferenceCount; ++index) {
        enter(ReferenceTexts().*kSteps[index].Stage);
        references.Filters[index] = kSteps[index].Run(input, constants, work, states, measurements, options);
    }
}
