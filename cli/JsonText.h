#pragma once
// JSON text pieces (UTF-8): a quoted string, an exact number, a run's failure.

#include <string>

#include "app/study/ModellingRun.h"

std::string JsonString(const std::string& utf8);
// JSON has no NaN or infinity; a run never leaves them, but the output stays valid if it did.
std::string JsonNumber(double x);

// "error": {"stage": ..., "message": ...} of a failed run.
std::string FailureJson(const TRunFailure& failure);
