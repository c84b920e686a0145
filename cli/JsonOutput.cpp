/*
 * Writes a finished run as one JSON object on one line. RunToJson opens the object with the
 * study's sizes, then adds either the failure or the training sample, followed by whichever of the
 * bound, the reference filters, the validation and the measured series the run has. The training
 * and validation samples go through the same helper, so they share one layout. The pieces are
 * joined as plain text, so each helper's commas and braces must fit the place it is inserted.
 */
#include "cli/JsonOutput.h"

#include <functional>

#include "app/study/MeasuredResults.h"
#include "app/study/FilterConsistency.h"
#include "app/study/ValidationResults.h"
#include "cli/FilterNames.h"
#include "cli/JsonText.h"
#include "cli/ReferenceJson.h"
#include "platform/Cp1251.h"

namespace {

// consistency: the bound's own variance and ANEES, when asked for.
std::string OptimalToJson(const TOptimalBound& bound, const TFilterConsistency* consistency = nullptr) {
    // An unavailable bound is reported with its reason, and the result vectors are dereferenced
    // only past this point.
    if (!bound.Available()) return UnavailableJson(bound.Unavailable);
    return "{\"mean_error\": " + JsonArray(*bound.Result.MeanError) +
           ", \"error_variance\": " + JsonArray(*bound.Result.ErrorVariance) +
           ", \"grid\": {\"lo\": " + JsonNumber(bound.GridLow) + ", \"hi\": " + JsonNumber(bound.GridHigh) +
           ", \"points\": " + std::to_string(bound.GridPoints) + "}, \"refinement\": " + JsonNumber(bound.Refinement) +
           ", \"end_mass\": " + JsonNumber(bound.EndMass) + (consistency ? OwnVarianceJson(consistency->Optimal) : "") +
           "}";
}

// "state_mean": [...], "state_variance": [...], "filters": {"AOF": {...}, ...} of one sample.
std::string SampleJson(const TVector& stateMean, const TVector& stateVariance,
                       const std::function<const FilterResult&(int)>& filter,
                       const TFilterConsistency* consistency = nullptr) {
    // Returns bare members without enclosing braces, because the caller puts them into an object
    // it has already opened: the top level or "validation".
    std::string out = "\"state_mean\": " + JsonArray(stateMean) + ", \"state_variance\": " + JsonArray(stateVariance) +
                      ", \"filters\": {";
    // The comma goes before every filter but the first. OwnVarianceJson is appended straight after
    // a value, so its text must bring its own leading comma.
    for (int i = 0; i < kFilterCount; ++i)
        out += (i ? ", \"" : "\"") + std::string(FilterTable()[i].Key) +
               "\": {\"mean_error\": " + JsonArray(*filter(i).MeanError) +
               ", \"error_variance\": " + JsonArray(*filter(i).ErrorVariance) +
               (consistency ? OwnVarianceJson(consistency->Filters[i]) : "") + "}";
    return out + "}";
}

// "band_from", "linear_gaussian" and per series its name and innovation check.
std::string AppliedJson(const TMeasuredResults& measured) {
    std::string out = std::string("{\"band_from\": ") +
                      (measured.BandFromValidation ? "\"validation\"" : "\"training\"") +
                      ", \"linear_gaussian\": " + (measured.LinearGaussian ? "true" : "false") + ", \"series\": [";
    for (int j = 0; j < measured.Count(); ++j) {
        out += (j ? ", " : "") + std::string("{\"name\": ") + JsonString(Cp1251ToUtf8(measured.Names[j])) +
               ", \"innovation\": ";
        // An empty Innovation gives null for every series; otherwise it is indexed by the series
        // number and must have an entry for each name.
        if (measured.Innovation.empty()) {
            out += "null}";
            continue;
        }
        const TInnovationCheck& check = measured.Innovation[j];
        out += "{\"mean\": " + JsonNumber(check.Mean) + ", \"variance\": " + JsonNumber(check.Variance) +
               ", \"statistic\": " + JsonNumber(check.Statistic) + ", \"p_value\": " + JsonNumber(check.PValue);
        // Without a chi-square tail the key is left out, not written as null.
        if (check.ChiSquareTail) out += ", \"chi_square_p_value\": " + JsonNumber(*check.ChiSquareTail);
        out += "}}";
    }
    out += "]";
    // Just the availability of each reference filter on the series is told here; its numbers are
    // not repeated.
    if (measured.References) {
        out += ", \"references\": {";
        for (int j = 0; j < kReferenceCount; ++j) {
            const TReferenceResult& reference = measured.References->Filters[j];
            out += (j ? ", \"" : "\"") + std::string(ReferenceTable()[j].Key) + "\": ";
            out += reference.Available() ? "{\"available\": true}" : UnavailableJson(reference.Unavailable);
        }
        out += "}";
    }
    if (const TOptimalBound* optimal = measured.Optimal.get())
        out += ", \"optimal\": " +
               (optimal->Available() ? "{\"available\": true, \"refinement\": " + JsonNumber(optimal->Refinement) + "}"
                                     : UnavailableJson(optimal->Unavailable));
    return out + "}";
}

}  // namespace

std::string RunToJson(const TBatchRun& run) {
    std::string out = "{\"steps\": " + std::to_string(run.Study.Steps) +
                      ", \"iterations\": " + std::to_string(run.Study.Iterations) + ", ";
    const TModellingResults& results = run.Results;
    // The text so far ends in a comma and a space, so FailureJson has to supply at least one
    // member, without braces. The same holds where its text is wrapped in braces below.
    if (run.Failure) {
        out += FailureJson(*run.Failure);
    } else {
        // The lambda's reference return type matters: without it the result would be copied, and
        // the std::function would hand back a reference to a dead temporary.
        out += SampleJson(
            *results.FStateMean, *results.FStateVariance,
            [&](int i) -> const FilterResult& { return results.Filter(i); }, results.Consistency.get());
        if (results.Optimal) out += ", \"optimal\": " + OptimalToJson(*results.Optimal, results.Consistency.get());
        if (results.References) out += ", \"references\": " + ReferencesToJson(*results.References);
        // Validation has three outcomes: its results, the reason it failed, or no key at all when
        // neither is present. The measured series below follow the same pattern.
        if (const TValidationResults* validation = results.Validation.get())
            out += ", \"validation\": {\"iterations\": " + std::to_string(validation->Iterations) + ", " +
                   SampleJson(
                       *validation->StateMean, *validation->StateVariance,
                       [&](int i) -> const FilterResult& { return validation->Filters[i]; },
                       validation->Consistency.get()) +
                   (validation->Optimal
                        ? ", \"optimal\": " + OptimalToJson(*validation->Optimal, validation->Consistency.get())
                        : "") +
                   (validation->References ? ", \"references\": " + ReferencesToJson(*validation->References) : "") +
                   "}";
        else if (results.ValidationFailure)
            out += ", \"validation\": {" + FailureJson(*results.ValidationFailure) + "}";
        if (results.Measured)
            out += ", \"applied\": " + AppliedJson(*results.Measured);
        else if (results.MeasuredFailure)
            out += ", \"applied\": {" + FailureJson(*results.MeasuredFailure) + "}";
    }
    // Outside the branch above, so a failed run also gives its seed when it has one and can be
    // repeated with it.
    if (results.Seed) out += ", \"seed\": " + std::to_string(*results.Seed);
    return out + "}\n";
}
