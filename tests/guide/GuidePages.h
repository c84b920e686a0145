#pragma once
// The guide's pages as the tests read them: text, elements of a class with
// their attributes, and the links they hold.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct TGuideElement {
    std::string Text;                               // inner text, entities decoded (UTF-8)
    std::map<std::string, std::string> Attributes;  // data-set, data-value, ...
};

std::filesystem::path GuideSourceFolder();
std::filesystem::path GuideBuiltFolder();
// Every page of the guide, by file name.
std::vector<std::string> GuidePageNames();
std::string GuidePageText(const std::string& page);
// Every <code class="CLASS" ...>…</code> (or <pre …>, <span …>) of a page.
std::vector<TGuideElement> GuideElements(const std::string& page, const std::string& cssClass);
// Every href and src of a page, as written.
std::vector<std::string> GuideLinks(const std::string& page);
// Every id="…" of a page.
std::vector<std::string> GuideAnchors(const std::string& page);
