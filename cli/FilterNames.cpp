/*
 * Finds a filter's table number by its key and joins the five keys into one text.
 */
#include "cli/FilterNames.h"

#include <algorithm>
#include <cctype>

int FilterIndexByKey(const std::string& key) {
    std::string upper = key;
    // The lambda takes unsigned char because toupper is undefined for negative char values, such
    // as UTF-8 bytes where char is signed.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    for (int i = 0; i < kFilterCount; ++i)
        if (FilterTable()[i].Key == upper) return i;
    for (int j = 0; j < kReferenceCount; ++j)
        if (ReferenceTable()[j].Key == upper) return ReferenceTables + j;
    return upper == OptimalKey ? OptimalTable : -1;
}

std::string JoinedFilterKeys(std::string_view between, std::string_view beforeLast) {
    std::string joined;
    for (int i = 0; i < kFilterCount; ++i) {
        if (i > 0) joined += i + 1 < kFilterCount ? between : beforeLast;
        joined += FilterTable()[i].Key;
    }
    return joined;
}
