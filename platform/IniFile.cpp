#include "platform/IniFile.h"

#include <string_view>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FileReplace.h"
#include "platform/LineReader.h"

namespace {

// ---- Texts of this file ----------------------------------------------------

[[noreturn]] void ThrowBadEntry(const std::string& what) {
    throw EWriteError(Cp1251("Недопустимая запись INI-файла: ") + what + ".");
}

// ---- Line syntax -------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Views into the lines: a big file is searched once per key, without copies.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Case folding of Latin and code page 1251 Cyrillic letters, the Russian ones
// and those of the other Cyrillic alphabets the code page holds.
unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 0xE0) return c - 0x20;
    switch (c) {
        case 0x90: return 0x80;
        case 0x83: return 0x81;
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9D: return 0x8D;
        case 0x9E: return 0x8E;
        case 0x9F: return 0x8F;
        case 0xA2: return 0xA1;
        case 0xBC: return 0xA3;
        case 0xB4: return 0xA5;
        case 0xB8: return 0xA8;
        case 0xBA: return 0xAA;
        case 0xBF: return 0xAF;
        case 0xB3: return 0xB2;
        case 0xBE: return 0xBD;
        default: return c;
    }
}

std::string Folded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
    return folded;
}

// "[name]" gives true and the trimmed name; a header without "]" runs to the line's end.
bool SectionHeader(std::string_view line, std::string_view& name) {
    const std::string_view text = Trim(line);
    if (text.empty() || text[0] != '[') return false;
    const std::size_t close = text.find(']');
    name = Trim(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

// "key=value" gives true and the trimmed key.
bool KeyLine(std::string_view line, std::string_view& key) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    key = Trim(line.substr(0, equals));
    return true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

void CheckEntry(const std::string& section, const std::string& key, const std::string& value) {
    if (HasLineBreak(section) || section.find(']') != std::string::npos || Trim(section) != section || section.empty())
        ThrowBadEntry(Cp1251("имя раздела «") + section + Cp1251("»"));
    if (HasLineBreak(key) || key.find('=') != std::string::npos || Trim(key) != key || key.empty() || key[0] == '[')
        ThrowBadEntry(Cp1251("имя ключа «") + key + Cp1251("»"));
    if (HasLineBreak(value)) ThrowBadEntry(Cp1251("значение ключа «") + key + Cp1251("» содержит перевод строки"));
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path fileName) : FFileName(std::move(fileName)), FSections(1) {
    std::error_code error;
    const bool missing = !std::filesystem::exists(FFileName, error) && !error;
    if (missing) return;
    TLineReader reader(FFileName);
    FText.reserve(reader.Size() + 1);
    for (std::string line; reader.Next(line);) AddLine(line);
    if (!reader.FirstLineEnd().empty()) FLineEnd = reader.FirstLineEnd();
    FByteOrderMark = reader.HadByteOrderMark();
}

void TIniFile::AddLine(std::string_view line) {
    const std::size_t at = FText.size();
    FText.append(line);
    FText.push_back('\n');
    std::string_view name;
    if (SectionHeader(line, name)) {
        // The first section of a name counts; a later one is text only, and a
        // file repeating one header costs no more than its text.
        FInRepeated = !FSectionIndex.emplace(Folded(name), FSections.size()).second;
        if (!FInRepeated) FSections.emplace_back();
        TSection& section = FInRepeated ? FRepeated : FSections.back();
        section.Begin = at;
        section.End = section.EntriesEnd = FText.size();
        return;
    }
    TSection& section = FInRepeated ? FRepeated : FSections.back();
    section.End = FText.size();
    if (Trim(line).empty()) return;
    section.EntriesEnd = FText.size();
    if (!FInRepeated && KeyLine(line, name)) section.Keys.emplace(Folded(name), TLineRef{at, false});
}

std::size_t TIniFile::FindSection(const std::string& section) const {
    const auto found = FSectionIndex.find(Folded(section));
    return found == FSectionIndex.end() ? std::string::npos : found->second;
}

bool TIniFile::HasSection(const std::string& section) const { return FindSection(section) != std::string::npos; }

std::string_view TIniFile::LineText(const TSection& section, TLineRef line) const {
    if (line.Written) return section.Written[line.At];
    const auto rewritten = FRewritten.find(line.At);
    if (rewritten != FRewritten.end()) return rewritten->second;
    return std::string_view(FText).substr(line.At, FText.find('\n', line.At) - line.At);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::size_t index = FindSection(section);
    if (index == std::string::npos) return defaultValue;
    const TSection& where = FSections[index];
    const auto line = where.Keys.find(Folded(key));
    if (line == where.Keys.end()) return defaultValue;
    const std::string_view text = LineText(where, line->second);
    std::string value(Trim(text.substr(text.find('=') + 1)));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
    return value;
}

// True when a new section needs no blank line before it: the file would now
// end with a blank line (in the order UpdateFile puts them), or has no lines.
bool TIniFile::NeedsNoSeparator() const {
    const TSection& last = FInRepeated ? FRepeated : FSections.back();
    if (last.End > last.EntriesEnd) return true;  // blank lines after its entries
    if (!last.Written.empty()) return Trim(last.Written.back()).empty();
    return last.EntriesEnd == last.Begin;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    CheckEntry(section, key, value);
    const std::size_t index = FindSection(section);
    if (index == std::string::npos) {
        // A new section goes to the end of the file, after a blank line.
        TSection added{FText.size(), FText.size(), FText.size(), {}, {}};
        if (!NeedsNoSeparator()) added.Written.emplace_back();
        added.Written.push_back("[" + section + "]");
        added.Keys.emplace(Folded(key), TLineRef{added.Written.size(), true});
        added.Written.push_back(key + "=" + value);
        FSectionIndex.emplace(Folded(section), FSections.size());
        FSections.push_back(std::move(added));
        FInRepeated = false;
        return;
    }
    TSection& where = FSections[index];
    const auto line = where.Keys.find(Folded(key));
    if (line != where.Keys.end()) {
        std::string_view existingKey;
        KeyLine(LineText(where, line->second), existingKey);
        std::string text = std::string(existingKey) + "=" + value;
        if (line->second.Written)
            where.Written[line->second.At] = std::move(text);
        else
            FRewritten[line->second.At] = std::move(text);
        return;
    }
    // Only blank lines follow the section's last entry, so no key's line moves.
    where.Keys.emplace(Folded(key), TLineRef{where.Written.size(), true});
    where.Written.push_back(key + "=" + value);
}

// The lines as read in FText[begin, end), rewritten ones in their new text.
void TIniFile::AppendLines(std::string& content, std::size_t begin, std::size_t end) const {
    auto rewritten = FRewritten.lower_bound(begin);
    for (std::size_t at = begin; at < end;) {
        const std::size_t lineEnd = FText.find('\n', at);
        if (rewritten != FRewritten.end() && rewritten->first == at)
            content += (rewritten++)->second;
        else
            content.append(FText, at, lineEnd - at);
        content += FLineEnd;
        at = lineEnd + 1;
    }
}

void TIniFile::UpdateFile() const {
    std::string content;
    content.reserve(FText.size() + FText.size() / 8);
    if (FByteOrderMark) content += "\xEF\xBB\xBF";
    std::size_t done = 0;  // FText before this is in content
    for (const TSection& section : FSections) {
        AppendLines(content, done, section.Begin);  // repeated sections before this one
        AppendLines(content, section.Begin, section.EntriesEnd);
        for (const std::string& line : section.Written) content += line + FLineEnd;
        AppendLines(content, section.EntriesEnd, section.End);
        done = section.End;
    }
    AppendLines(content, done, FText.size());
    ReplaceFile(FFileName, content);
}
