/*
 * Runs the reference filters one after another through a table of functions with one signature.
 * Three pass their own method and their place in the table to RunDerivedReference; the particle
 * filter first gets its worlds and options put together. Stage texts, kSteps and the result slots
 * share one index, so their order must stay the same.
 */
#include "app/study/ReferenceRun.h"

#include "app/study/DerivedReferenceRun.h"
#include "app/study/ReferenceTexts.h"

namespace {

TReferenceResult RunParticles(const TReferenceInputs& in) {
    const std::unique_ptr<TColumnWork> work = in.MakeWork(in.RunWorlds, in.Measurements.Cols());
    // The copy keeps the caller's particle count, seed and sample; the prior and the
    // unknown-states flag are overwritten from the inputs.
    TParticleOptions options = in.Particles;
    options.Prior = in.Prior;
    options.StatesUnknown = in.StatesUnknown;
    return RunParticleFilter(in.Input, in.Constants, *work, in.States, in.Measurements, options);
}

TReferenceResult RunExtended(const TReferenceInputs& in) { return RunDerivedReference(in, {dmLinear}, 0); }
TReferenceResult RunUnscented(const TReferenceInputs& in) { return RunDerivedReference(in, {dmUnscented}, 1); }
TReferenceResult RunGaussHermite(const TReferenceInputs& in) {
    return RunDerivedReference(in, {dmGaussHermite, kDefaultHermiteNodes}, 2);
}

struct TReferenceSteps {
    TReferenceResult (*Run)(const TReferenceInputs&);
};

// In the order of ReferenceTable().
const TReferenceSteps kSteps[kReferenceCount] = {{RunExtended}, {RunUnscented}, {RunGaussHermite}, {RunParticles}};

}  // namespace

void RunReferenceFilters(const TReferenceInputs& inputs, TReferenceFilters& references,
                         const std::function<void(const std::string&)>& enter) {
    for (int index = 0; index < kReferenceCount; ++index) {
        enter(ReferenceTexts().Stages[index]);
        references.Filters[index] = kSteps[index].Run(inputs);
    }
}
