#pragma once
// JSON text pieces (UTF-8): a quoted string, an exact number, a run's failure.

#include <span>
#include <string>

#include "app/study/ModellingRun.h"
#include "core/Matrix.h"

std::string JsonString(const std::string& utf8);
// JSON has no NaN or infinity; a run never leaves them, but the output stays valid if it did.
std::string JsonNumber(double x);
// [x, y, ...] of JsonNumber.
std::string JsonArray(std::span<const double> values);
inline std::string JsonArray(const TVector& vector) {
    return JsonArray({vector.Data(), static_cast<std::size_t>(vector.Rows())});
}

// "error": {"stage": ..., "message": ...} of a failed run, and where its fault
// was met when the engine knew: "formula" (or "filter"), "step", "realization".
std::string FailureJson(const TRunFailure& failure);
