#pragma once
// The run as JSON (UTF-8), the text --json writes (cli/OutputText.h):
// {"steps": N, "iterations": R, "state_mean": [...], "state_variance": [...],
//  "filters": {"AOF": {"mean_error": [...], "error_variance": [...]}, ...},
//  "validation": {"iterations": R2, "state_mean": ..., "filters": ..., "optimal": ... with --optimal}
//  (or {"error": ...}) when asked for,
//  "seed": S}
// or, for a failed run, {"steps": N, "iterations": R, "error": {"stage": ..., "message": ...}, "seed": S}
// (the seed whenever the run got as far as starting its generator).

#include <string>

#include "cli/RunOutput.h"

std::string RunToJson(const TBatchRun& run);
