/*
 * Reads the guide's HTML pages from the source folder and picks out what the tests check, using
 * regular expressions rather than an HTML parser. Page names lead to page texts, and each query
 * reads its page afresh, so no state is kept between calls. Elements come back entity-decoded,
 * links and anchors as written.
 */
#include "tests/guide/GuidePages.h"

#include <algorithm>
#include <regex>

#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

std::string Decoded(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    // &amp; comes last so that text is decoded only once: "&amp;lt;" ends as "&lt;", not "<".
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

// The first group of every match of a pattern in a text.
std::vector<std::string> FirstGroups(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> groups;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        groups.push_back((*it)[1]);
    return groups;
}

}  // namespace

fs::path GuideSourceFolder() { return TIRLAN_GUIDE_SOURCE; }
fs::path GuideBuiltFolder() { return TIRLAN_GUIDE_BUILT; }

std::vector<std::string> GuidePageNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(GuideSourceFolder()))
        if (entry.path().extension() == ".html") names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string GuidePageText(const std::string& page) { return ReadAll(GuideSourceFolder() / page); }

std::vector<TGuideElement> GuideElements(const std::string& page, const std::string& cssClass) {
    const std::string text = GuidePageText(page);
    // Finds only elements whose first attribute is exactly this class and whose content holds no
    // nested tag. cssClass goes into the pattern unescaped.
    const std::regex element("<(code|pre|span) class=\"" + cssClass + "\"([^>]*)>([^<]*)</\\1>");
    const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
    std::vector<TGuideElement> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator(); ++it) {
        TGuideElement e{Decoded((*it)[3]), {}};
        // A named copy, because the regex iterators below point into this string and need it
        // alive.
        const std::string attributes = (*it)[2];
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a)
            e.Attributes[(*a)[1]] = Decoded((*a)[2]);
        found.push_back(e);
    }
    return found;
}

std::vector<std::string> GuideLinks(const std::string& page) {
    return FirstGroups(GuidePageText(page), std::regex("(?:href|src)=\"([^\"]*)\""));
}

std::vector<std::string> GuideAnchors(const std::string& page) {
    // The leading space keeps out names that merely end in id, such as data-id.
    return FirstGroups(GuidePageText(page), std::regex(" id=\"([^\"]*)\""));
}
