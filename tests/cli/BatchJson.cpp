/*
 * Finds a key by plain text search, then reads numbers with strtod up to the closing bracket, so
 * it relies on the writer's exact spacing.
 */
#include "tests/cli/BatchJson.h"

#include <cstdlib>
#include <stdexcept>

std::vector<double> JsonArray(const std::string& json, const std::string& key, const std::string& from) {
    const std::size_t start = from.empty() ? 0 : json.find("\"" + from + "\": {");
    std::size_t at = json.find("\"" + key + "\": [", start);
    // A missing `from` makes start npos, and a search from there finds nothing either.
    if (start == std::string::npos || at == std::string::npos) throw std::runtime_error("no array " + key);
    at = json.find('[', at) + 1;
    std::vector<double> numbers;
    while (json[at] != ']') {
        char* end = nullptr;
        numbers.push_back(std::strtod(json.c_str() + at, &end));
        at = static_cast<std::size_t>(end - json.c_str());
        if (json.compare(at, 2, ", ") == 0)
            at += 2;
        else if (json[at] != ']')
            throw std::runtime_error("bad array " + key);
    }
    return numbers;
}
