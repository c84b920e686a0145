#include "cli/JsonOutput.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "cli/ExactNumber.h"
#include "cli/FilterNames.h"
#include "cli/StandardOutput.h"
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

}  // namespace

std::string RunToJson(const TBatchRun& run) {
    std::string out = "{\"steps\": " + std::to_string(run.Study.Steps) +
                      ", \"iterations\": " + std::to_string(run.Study.Iterations) + ", ";
    if (run.Failure) {
        out += "\"error\": {\"stage\": " + JsonString(Cp1251ToUtf8(run.Failure->Stage)) +
               ", \"message\": " + JsonString(Cp1251ToUtf8(run.Failure->Message)) + "}";
    } else {
        const TModellingResults& results = run.Results;
        out += "\"state_mean\": " + JsonArray(*results.FStateMean) +
               ", \"state_variance\": " + JsonArray(*results.FStateVariance) + ", \"filters\": {";
        for (int i = 0; i < FilterCount; ++i) {
            const FilterResult& filter = results.Filter(i);
            out += (i ? ", \"" : "\"") + std::string(FilterKeys[i]) + "\": {\"mean_error\": " +
                   JsonArray(*filter.MeanError) + ", \"error_variance\": " + JsonArray(*filter.ErrorVariance) + "}";
        }
        out += "}";
        if (results.Optimal) out += ", \"optimal\": " + OptimalToJson(*results.Optimal);
    }
    if (run.Results.Seed) out += ", \"seed\": " + std::to_string(*run.Results.Seed);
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
