#include "app/study/RunTexts.h"

std::array<std::string, 5> FilterStages(const std::string& words, const std::array<std::string, 5>& filterNames) {
    std::array<std::string, 5> stages;
    for (std::size_t i = 0; i < stages.size(); ++i) stages[i] = words + filterNames[i];
    return stages;
}

const TRunTexts& RunTexts() {
    static const TRunTexts texts;
    return texts;
}
