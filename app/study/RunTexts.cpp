/*
 * Builds the per-filter stage names and the shared table of texts.
 */
#include "app/study/RunTexts.h"

std::array<std::string, kFilterCount> FilterStages(const std::string& words) {
    std::array<std::string, kFilterCount> stages;
    for (int i = 0; i < kFilterCount; ++i) stages[i] = words + FilterTable()[i].Name;
    return stages;
}

const TRunTexts& RunTexts() {
    // Built on the first call, then reused.
    static const TRunTexts texts;
    return texts;
}
