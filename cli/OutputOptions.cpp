// Where the results go: the JSON file and the filter the table shows.

#include <memory>

#include "cli/BatchOptions.h"
#include "cli/FilterNames.h"
#include "cli/JsonOutput.h"
#include "cli/OutputText.h"

namespace {

// RunToJson returns a plain string, which becomes a filled optional in TTextOutput, so a failed
// run gets its JSON written too.
const bool kJsonRegistered =
    RegisterBatchOption({"--json", "FILE|-", "записать результаты в JSON-файл («-»: стандартный вывод)",
                         TBatchMode::bmRun, 40, [](TBatchRequest& request, const std::string& value) {
                             if (value.empty()) throw TUsageError("для --json нужен файл или «-»");
                             request.JsonTarget = value;
                             request.Outputs.push_back(std::make_unique<TTextOutput>(value, RunToJson));
                         }});

const bool kFilterRegistered = RegisterBatchOption(
    {"--filter", JoinedFilterKeys("|", "|"), "таблица одного фильтра: k, M[x], D[x], M[e], D[e], I[e]",
     TBatchMode::bmRun, 50,
     [](TBatchRequest& request, const std::string& value) {
         // PrintResultTable's sample table takes a negative filter as a request for the criteria
         // of all filters, so an unknown key has to be refused here; passed on, it could show a
         // different table without a word.
         request.TableFilter = FilterIndexByKey(value);
         if (request.TableFilter < 0)
             throw TUsageError("неизвестный фильтр «" + value + "»: " + JoinedFilterKeys(", ", " или "));
     },
     /*ValueOptional=*/false, /*SingleRunOnly=*/true});

}  // namespace
