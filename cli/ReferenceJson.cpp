#include "cli/ReferenceJson.h"

#include "cli/JsonText.h"
#include "platform/Cp1251.h"

std::string ReferencesToJson(const TReferenceFilters& references) {
    std::string out = "{";
    for (int j = 0; j < kReferenceCount; ++j) {
        const TReferenceResult& reference = references.Filters[j];
        out += (j ? ", \"" : "\"") + std::string(ReferenceTable()[j].Key) + "\": ";
        if (!reference.Available()) {
            out += "{\"unavailable\": " + JsonString(Cp1251ToUtf8(reference.Unavailable)) + "}";
            continue;
        }
        out += "{\"mean_error\": " + JsonArray(*reference.Result.MeanError) +
               ", \"error_variance\": " + JsonArray(*reference.Result.ErrorVariance) +
               ", \"own_variance\": " + JsonArray(reference.Consistency.OwnVariance) +
               ", \"anees\": " + JsonArray(reference.Consistency.Anees) + "}";
    }
    return out + "}";
}
