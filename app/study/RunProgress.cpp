/*
 * Caps the number of worker threads and compiles the formulas in index order, keeping TProgress
 * current so that a failure can be reported with its stage and formula text.
 */
#include "app/study/RunProgress.h"

#include <algorithm>

#include "app/study/RunTexts.h"
#include "platform/Cores.h"

namespace {

constexpr int kMaxThreads = 256;

}  // namespace

int ThreadsFor(const TRunControl& control) {
    // A negative count is treated like 0, and the cap applies to the core count as well.
    const int requested = control.Threads > 0 ? control.Threads : UsableCores();
    return std::min(requested, kMaxThreads);
}

void CompileFormulas(const TStudyInput& input, const TSSList& constants, TRunWorlds& worlds, TProgress& progress) {
    for (int f = 0; f < fiCount; ++f) {
        progress.Enter(RunTexts().Compiling[f]);
        progress.FormulaText = input.Formulas[f];
        worlds.Compile(f, progress.FormulaText, constants, [&] { progress.Check(); });
    }
}
