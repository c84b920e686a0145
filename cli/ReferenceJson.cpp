/*
 * Writes reference filter results as one JSON object in table order. An unavailable filter gets
 * its reason instead of numbers; the others end with own-variance members, null without
 * consistency data.
 */
#include "cli/ReferenceJson.h"

#include "cli/JsonText.h"
#include "platform/Cp1251.h"

std::string UnavailableJson(const std::string& reason) {
    return "{\"unavailable\": " + JsonString(Cp1251ToUtf8(reason)) + "}";
}

std::string ReferencesToJson(const TReferenceFilters& references) {
    std::string out = "{";
    for (int j = 0; j < kReferenceCount; ++j) {
        // Index j pairs a result with its key, so both tables must keep one order.
        const TReferenceResult& reference = references.Filters[j];
        out += (j ? ", \"" : "\"") + std::string(ReferenceTable()[j].Key) + "\": ";
        if (!reference.Available()) {
            out += UnavailableJson(reference.Unavailable);
            continue;
        }
        // OwnVarianceJson brings its own leading comma, so none is added here.
        out += "{\"mean_error\": " + JsonArray(*reference.Result.MeanError) +
               ", \"error_variance\": " + JsonArray(*reference.Result.ErrorVariance) +
               OwnVarianceJson(reference.Consistency) + "}";
    }
    return out + "}";
}

std::string OwnVarianceJson(const std::optional<TConsistency>& consistency) {
    if (!consistency) return ", \"own_variance\": null, \"anees\": null";
    return ", \"own_variance\": " + JsonArray(consistency->OwnVariance) +
           ", \"anees\": " + JsonArray(consistency->Anees);
}
