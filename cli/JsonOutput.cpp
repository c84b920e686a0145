#include "cli/JsonOutput.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>

#include "app/study/ValidationResults.h"
#include "cli/FilterNames.h"
#include "cli/StandardOutput.h"
#include "core/ExactNumber.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FileReplace.h"

namespace {

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", c);
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// JSON has no NaN or infinity; a run never leaves them, but the output stays valid if it did.
std::string JsonNumber(double x) { return std::isfinite(x) ? ExactNumberText(x) : "null"; }

std::string JsonArray(const TVector& vector) {
    std::string out = "[";
    for (int k = 0; k < vector.Rows(); ++k) out += (k ? ", " : "") + JsonNumber(vector.GetElement(k));
    return out + "]";
}

std::string OptimalToJson(const TOptimalBound& bound) {
    if (!bound.Available()) return "{\"unavailable\": " + JsonString(Cp1251ToUtf8(bound.Unavailable)) + "}";
    return "{\"mean_error\": " + JsonArray(*bound.Result.MeanError) +
           ", \"error_variance\": " + JsonArray(*bound.Result.ErrorVariance) + ", \"grid\": {\"lo\": " +
           JsonNumber(bound.GridLow) + ", \"hi\": " + JsonNumber(bound.GridHigh) +
           ", \"points\": " + std::to_string(bound.GridPoints) + "}, \"refinement\": " + JsonNumber(bound.Refinement) +
           ", \"end_mass\": " + JsonNumber(bound.EndMass) + "}";
}

// "state_mean": [...], "state_variance": [...], "filters": {"AOF": {...}, ...} of one sample.
std::string SampleJson(const TVector& stateMean, const TVector& stateVariance,
                       const std::function<const FilterResult&(int)>& filter) {
    std::string out = "\"state_mean\": " + JsonArray(stateMean) + ", \"state_variance\": " + JsonArray(stateVariance) +
                      ", \"filters\": {";
    for (int i = 0; i < FilterCount; ++i)
        out += (i ? ", \"" : "\"") + std::string(FilterKeys[i]) + "\": {\"mean_error\": " +
               JsonArray(*filter(i).MeanError) + ", \"error_variance\": " + JsonArray(*filter(i).ErrorVariance) + "}";
    return out + "}";
}

std::string FailureJson(const TRunFailure& failure) {
    return "\"error\": {\"stage\": " + JsonString(Cp1251ToUtf8(failure.Stage)) +
           ", \"message\": " + JsonString(Cp1251ToUtf8(failure.Message)) + "}";
}

}  // namespace

std::string RunToJson(const TBatchRun& run) {
    std::string out = "{\"steps\": " + std::to_string(run.Study.Steps) +
                      ", \"iterations\": " + std::to_string(run.Study.Iterations) + ", ";
    const TModellingResults& results = run.Results;
    if (run.Failure) {
        out += FailureJson(*run.Failure);
    } else {
        out += SampleJson(*results.FStateMean, *results.FStateVariance,
                          [&](int i) -> const FilterResult& { return results.Filter(i); });
        if (results.Optimal) out += ", \"optimal\": " + OptimalToJson(*results.Optimal);
        if (const TValidationResults* validation = results.Validation.get())
            out += ", \"validation\": {\"iterations\": " + std::to_string(validation->Iterations) + ", " +
                   SampleJson(*validation->StateMean, *validation->StateVariance,
                              [&](int i) -> const FilterResult& { return validation->Filters[i]; }) +
                   (validation->Optimal ? ", \"optimal\": " + OptimalToJson(*validation->Optimal) : "") + "}";
        else if (results.ValidationFailure)
            out += ", \"validation\": {" + FailureJson(*results.ValidationFailure) + "}";
    }
    if (results.Seed) out += ", \"seed\": " + std::to_string(*results.Seed);
    return out + "}\n";
}

std::vector<std::filesystem::path> TJsonOutput::Files() const {
    if (FTarget == "-") return {};
    return {FTarget};
}

void TJsonOutput::Write(const TBatchRun& run) {
    const std::string json = RunToJson(run);
    if (FTarget == "-") {
        std::cout << json;
        FlushStandardOutput();
        return;
    }
    try {
        ReplaceFile(FTarget, json);
    } catch (const Exception& e) {
        throw TOutputError(Cp1251ToUtf8(e.Message()));
    }
}
