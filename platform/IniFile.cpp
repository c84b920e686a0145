#include "platform/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <sys/stat.h>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FileErrors.h"
#include "platform/FileReplace.h"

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

// ---- Disk ------------------------------------------------------------------------

std::string ReadWholeFile(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) ThrowFileReadError(file, FileErrorReason(errno));
    // A directory, a device or a pipe is no text file (and reading a pipe could wait forever).
    if (S_ISDIR(info.st_mode)) ThrowFileReadError(file, FileErrorReason(EISDIR));
    if (!S_ISREG(info.st_mode)) ThrowFileReadError(file, Cp1251("это не обычный файл"));

    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) ThrowFileReadError(file, FileErrorReason(errno));
    std::string content;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, got);
    const bool failed = std::ferror(stream);
    const int error = errno;
    std::fclose(stream);
    if (failed) ThrowFileReadError(file, FileErrorReason(error));
    return content;
}

}  // namespace

TTextLines ReadTextLines(const std::filesystem::path& file) {
    const std::string content = ReadWholeFile(file);
    TTextLines text;
    bool lineEndKnown = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = content.size();
        std::string line = content.substr(start, end - start);
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf) line.pop_back();
        if (!last && !lineEndKnown) {
            text.LineEnd = crlf ? "\r\n" : "\n";
            lineEndKnown = true;
        }
        text.Lines.push_back(std::move(line));
        start = end + 1;
    }
    return text;
}

TIniFile::TIniFile(std::filesystem::path fileName) : FFileName(std::move(fileName)), FSections(1) {
    std::error_code error;
    const bool missing = !std::filesystem::exists(FFileName, error) && !error;
    if (missing) return;
    TTextLines text = ReadTextLines(FFileName);
    FLineEnd = text.LineEnd;
    for (std::string& line : text.Lines) AddLine(std::move(line));
}

void TIniFile::AddLine(std::string line) {
    std::string_view name;
    if (SectionHeader(line, name)) {
        FSectionIndex.emplace(Folded(name), FSections.size());  // the first section of a name counts
        FSections.emplace_back();
        FSections.back().End = 1;
    } else if (!Trim(line).empty()) {
        FSections.back().End = FSections.back().Lines.size() + 1;
        if (KeyLine(line, name)) FSections.back().Keys.emplace(Folded(name), FSections.back().Lines.size());
    }
    FSections.back().Lines.push_back(std::move(line));
}

std::size_t TIniFile::FindSection(const std::string& section) const {
    const auto found = FSectionIndex.find(Folded(section));
    return found == FSectionIndex.end() ? std::string::npos : found->second;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::size_t index = FindSection(section);
    if (index == std::string::npos) return defaultValue;
    const TSection& where = FSections[index];
    const auto line = where.Keys.find(Folded(key));
    if (line == where.Keys.end()) return defaultValue;
    const std::string& text = where.Lines[line->second];
    std::string value(Trim(std::string_view(text).substr(text.find('=') + 1)));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > MaxValueLength) value.resize(MaxValueLength);
    return value;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    CheckEntry(section, key, value);
    const std::size_t index = FindSection(section);
    if (index == std::string::npos) {
        // A new section goes to the end of the file, after a blank line.
        std::vector<std::string>& lines = FSections.back().Lines;
        if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
        AddLine("[" + section + "]");
        AddLine(key + "=" + value);
        return;
    }
    TSection& where = FSections[index];
    const auto line = where.Keys.find(Folded(key));
    if (line != where.Keys.end()) {
        std::string_view existingKey;
        KeyLine(where.Lines[line->second], existingKey);
        where.Lines[line->second] = std::string(existingKey) + "=" + value;
        return;
    }
    // Only blank lines follow the section's last entry, so no key's line moves.
    where.Keys.emplace(Folded(key), where.End);
    where.Lines.insert(where.Lines.begin() + static_cast<std::ptrdiff_t>(where.End), key + "=" + value);
    ++where.End;
}

void TIniFile::UpdateFile() const {
    std::string content;
    for (const TSection& section : FSections)
        for (const std::string& line : section.Lines) content += line + FLineEnd;
    ReplaceFile(FFileName, content);
}
