#pragma once
// The JSON of what filters believe of themselves, and of the reference filters: {"PF": {"mean_error": [...],
// "error_variance": [...], "own_variance": [...], "anees": [...]}, ...}, or
// {"unavailable": "..."} for a filter that is not available.

#include <string>

#include <optional>

#include "app/study/ReferenceRun.h"
#include "engine/Consistency.h"

std::string ReferencesToJson(const TReferenceFilters& references);

// {"unavailable": "reason"} of any filter or bound that is not available (reason in CP1251).
std::string UnavailableJson(const std::string& reason);

// ", "own_variance": [...], "anees": [...]" of a filter with an own variance;
// ", "own_variance": null, "anees": null" of one without (the DUOF, FOS, MFOS).
std::string OwnVarianceJson(const std::optional<TConsistency>& consistency);
