// --optimal: the optimal-filter bound after the five filters, in the JSON and
// in the table of --filter OPT.

#include "cli/BatchOptions.h"

namespace {

const bool kOptimalRegistered = RegisterBatchOption(
    {"--optimal", "", "граница оптимального фильтра: «optimal» в JSON, таблица --filter OPT", TBatchMode::bmRun, 45,
     [](TBatchRequest& request, const std::string&) { request.Optimal = true; }});

}  // namespace
