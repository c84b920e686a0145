/*
 * Tests, edits and formats texts byte by byte. Both identifier tests share one template that takes
 * the letter test as a parameter, and FormatText fills in the messages that core/Texts.cpp builds.
 */
#include "core/TextHelpers.h"

#include <algorithm>

#include "core/NumberText.h"
#include "platform/Exceptions.h"

namespace {

bool IsLatinLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// In code page 1251 the letters Ё and ё lie below 192, so they do not count as letters here.
bool IsCyrillicLetter(unsigned char c) { return c >= 192; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

template <class IsLetter>
bool IsIdentifierOf(const std::string& text, IsLetter isLetter) {
    // The test for an empty text comes first because the code after it needs a first character.
    if (text.empty() || !isLetter(static_cast<unsigned char>(text[0]))) return false;
    return std::all_of(text.begin() + 1, text.end(), [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return isLetter(byte) || IsDigit(byte);
    });
}

}  // namespace

bool IsIdentifier(const std::string& text) { return IsIdentifierOf(text, IsLatinLetter); }

bool IsCyrillicIdentifier(const std::string& text) {
    return IsIdentifierOf(text, [](unsigned char c) { return IsLatinLetter(c) || IsCyrillicLetter(c); });
}

std::string ReplaceChar(const std::string& text, char find, char put) {
    std::string result = text;
    std::replace(result.begin(), result.end(), find, put);
    return result;
}

int32_t SyntaxErrorPosition(const std::string& message) {
    const std::size_t open = message.find('(');
    const std::size_t close = message.find(')');
    // For "Error (12)" the brackets are at 6 and 9, so 2 characters are taken from 7. Without a
    // '(' before the first ')' the text is empty and goes to TextToInteger like that.
    const std::string inside = open != std::string::npos && close != std::string::npos && close > open
                                   ? message.substr(open + 1, close - open - 1)
                                   : std::string();
    int32_t position = 0;
    if (!TextToInteger(inside, position)) throw EConvertError(ConvertIntegerText(inside));
    return position;
}

std::string ShortenText(const std::string& text, const std::string& suffix, int maxLength) {
    // Compared as signed numbers, so a negative maxLength is below any size and the suffix alone
    // comes back. The suffix is not counted in the limit: "abcdef" cut to 4 with "..." gives 7
    // characters.
    if (static_cast<long long>(text.size()) <= maxLength) return text;
    return text.substr(0, static_cast<std::size_t>(std::max(maxLength, 0))) + suffix;
}

std::string FormatText(std::string_view format, std::initializer_list<std::string> args) {
    std::string text;
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || arg == args.end()) {
            text += format[i];
            continue;
        }
        // Passes over width and precision to the conversion letter: "%1.15f" stops at 'f', which
        // the outer loop then steps over. The first letter ends a conversion, so formats here must
        // not use length prefixes such as "%ld".
        while (i < format.size() && !((format[i] >= 'a' && format[i] <= 'z') || (format[i] >= 'A' && format[i] <= 'Z')))
            ++i;
        // The argument is appended without being scanned again, so a '%' inside a name stays plain
        // text.
        text += *arg++;
    }
    return text;
}
