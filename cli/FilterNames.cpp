#include "cli/FilterNames.h"

#include <algorithm>
#include <cctype>

int FilterIndexByKey(const std::string& key) {
    std::string upper = key;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (std::size_t i = 0; i < FilterKeys.size(); ++i)
        if (FilterKeys[i] == upper) return static_cast<int>(i);
    return upper == OptimalKey ? OptimalTable : -1;
}
