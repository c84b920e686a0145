#include "app/study/ReportScript.h"

#include <charconv>

#include "core/Matrix.h"

namespace {

const char* const kLineEnd = "\r\n";

// Control characters cannot stand in a string literal as they are (a line
// break ends the script with an error and the page loses its tables), so they
// are written as escapes that the script reads back as the same character.
void AppendEscapedControl(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
}

}  // namespace

std::string ScriptTextLine(const std::string& name, const std::string& text) {
    std::string line = name + " = \"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            line += '\\';
            line += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            AppendEscapedControl(line, static_cast<unsigned char>(c));
        } else {
            line += c;
        }
    }
    return line + "\";" + kLineEnd;
}

std::string ScriptNumberLine(const std::string& name, long long value) {
    return name + " = " + std::to_string(value) + ";" + kLineEnd;
}

std::string ScriptNumber(double value) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

namespace {

template <typename Element>
std::string ArrayLine(const std::string& name, int count, const Element& element) {
    std::string line = name + " = new Array(";
    for (int i = 0; i < count; ++i) {
        if (i > 0) line += ", ";
        line += ScriptNumber(element(i));
    }
    return line + ");" + kLineEnd;
}

}  // namespace

std::string ScriptArrayLine(const std::string& name, const TVector* vector) {
    if (vector == nullptr) return {};
    return ArrayLine(name, vector->Rows(), [&](int i) { return vector->GetElement(i); });
}

std::string ScriptCriterionLine(const std::string& name, const TVector* meanError, const TVector* errorVariance) {
    if (meanError == nullptr || errorVariance == nullptr) return {};
    return ArrayLine(name, meanError->Rows(), [&](int i) {
        const double mean = meanError->GetElement(i);
        return mean * mean + errorVariance->GetElement(i);
    });
}
