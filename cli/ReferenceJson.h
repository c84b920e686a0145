#pragma once
// The JSON of the reference filters: {"PF": {"mean_error": [...],
// "error_variance": [...], "own_variance": [...], "anees": [...]}, ...}, or
// {"unavailable": "..."} for a filter that is not available.

#include <string>

#include "app/study/ReferenceRun.h"

std::string ReferencesToJson(const TReferenceFilters& references);
