// --engine x87|vector: which engine computes the run's formulas.

#include "cli/BatchOptions.h"

namespace {

const bool kEngineRegistered = RegisterBatchOption(
    {"--engine", "x87|vector",
     "движок формул: x87 — точный (по умолчанию), vector — векторный, быстрее, отличия в последних знаках",
     TBatchMode::bmRun, 36, [](TBatchRequest& request, const std::string& value) {
         request.Engine = FormulaEngineNamed(value);
         // An unrecognised name leaves the optional empty and is refused here; an Engine still
         // empty after parsing therefore means that the option was not given.
         if (!request.Engine) throw TUsageError("значение --engine: x87 или vector, а не «" + value + "»");
     }});

}  // namespace
