#pragma once
// The run's table of failures: which kinds it reports and in which words.

#include <exception>
#include <optional>
#include <string>

#include "app/study/ModellingRun.h"

// The warning for a failure caught at `stage` while `formulaText` was the
// current formula, or nothing when the kind is not one the run reports. The
// first matching entry decides: the compiler's unbound name, unknown function
// and unfinished tree carry their own message; a syntax error adds the formula
// text with its faulty character marked; then out of memory, division by zero,
// overflow, and any other floating-point fault, access violation or abort. A
// floating-point fault whose place the engine knew gets a second line naming
// the formula with its arguments (or the filter), the step and the realization.
std::optional<TRunFailure> DescribeRunFailure(std::exception_ptr failure, const std::string& stage,
                                              const std::string& formulaText);

// The formula text with " { " before and " } " after its position-th
// character (1-based); both at the end when the position lies beyond it.
std::string MarkSyntaxError(const std::string& text, int position);
