/*
 * Builds JSON fragments as strings for callers to splice into a larger object. Arrays pass each
 * value through the number function and so inherit its null for non-finite values. The string
 * escaper expects UTF-8, so a failure's stage and message are converted from CP1251 first.
 */
#include "cli/JsonText.h"

#include <cmath>
#include <cstdio>

#include "app/study/RunTexts.h"
#include "core/ExactNumber.h"
#include "platform/Cp1251.h"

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
                // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be
                // negative, count as control characters and be escaped instead of copied.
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

std::string JsonNumber(double x) { return std::isfinite(x) ? ExactNumberText(x) : "null"; }

std::string JsonArray(std::span<const double> values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + JsonNumber(values[i]);
    return out + "]";
}

std::string FailureJson(const TRunFailure& failure) {
    std::string out = "\"error\": {\"stage\": " + JsonString(Cp1251ToUtf8(failure.Stage)) +
                      ", \"message\": " + JsonString(Cp1251ToUtf8(failure.Message));
    if (const std::optional<TRunFaultPlace>& place = failure.Place) {
        // A negative Formula means the place is a filter's, so Filter is the index used.
        out += place->Formula >= 0 ? ", \"formula\": " + JsonString(RunTexts().Formulas[place->Formula])
                                   : ", \"filter\": " + JsonString(std::string(FilterTable()[place->Filter].Key));
        out += ", \"step\": " + std::to_string(place->Step);
        if (place->Realization) out += ", \"realization\": " + std::to_string(*place->Realization);
    }
    return out + "}";
}
