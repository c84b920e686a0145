#include "platform/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// ---- Texts of this file ----------------------------------------------------

std::string QuotedName(const std::filesystem::path& file) {
    return Cp1251("«") + Utf8ToCp1251(file.string()) + Cp1251("»");
}

std::string ReasonText(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return Cp1251("нет доступа");
        case ENOENT: return Cp1251("нет такого файла или папки");
        case ENOTDIR: return Cp1251("путь проходит через файл, а не папку");
        case EISDIR: return Cp1251("это папка, а не файл");
        case ENOSPC: return Cp1251("на диске нет места");
        case EROFS: return Cp1251("носитель только для чтения");
        case ENAMETOOLONG: return Cp1251("слишком длинное имя");
        default: return Cp1251("системная ошибка ") + std::to_string(error);
    }
}

[[noreturn]] void ThrowReadError(const std::filesystem::path& file, const std::string& reason) {
    throw EInOutError(Cp1251("Не удалось прочитать файл ") + QuotedName(file) + ": " + reason + ".");
}

[[noreturn]] void ThrowWriteError(const std::filesystem::path& file, const std::string& reason) {
    throw EWriteError(Cp1251("Не удалось сохранить файл ") + QuotedName(file) + ": " + reason + ".");
}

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

// Case folding of Latin and code page 1251 Cyrillic letters.
unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= 0xE0) return c - 0x20;
    if (c == 0xB8) return 0xA8;
    return c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
    return true;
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
    if (::stat(file.c_str(), &info) != 0) ThrowReadError(file, ReasonText(errno));
    // A directory, a device or a pipe is no text file (and reading a pipe could wait forever).
    if (S_ISDIR(info.st_mode)) ThrowReadError(file, ReasonText(EISDIR));
    if (!S_ISREG(info.st_mode)) ThrowReadError(file, Cp1251("это не обычный файл"));

    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) ThrowReadError(file, ReasonText(errno));
    std::string content;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, got);
    const bool failed = std::ferror(stream);
    const int error = errno;
    std::fclose(stream);
    if (failed) ThrowReadError(file, ReasonText(error));
    return content;
}

bool WriteAll(int fd, const std::string& content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

TIniFile::TIniFile(std::filesystem::path fileName) : FFileName(std::move(fileName)) {
    std::error_code error;
    const bool missing = !std::filesystem::exists(FFileName, error) && !error;
    if (!missing) FText = ReadTextLines(FFileName);
}

TIniFile::TLocation TIniFile::Find(const std::string& section, const std::string& key) const {
    TLocation where{std::string::npos, 0, std::string::npos};
    std::string_view name;
    for (std::size_t i = 0; i < FText.Lines.size(); ++i) {
        if (SectionHeader(FText.Lines[i], name)) {
            if (where.SectionHeader != std::string::npos) break;  // the first section of that name counts
            if (SameName(name, section)) {
                where.SectionHeader = i;
                where.End = i + 1;
            }
            continue;
        }
        if (where.SectionHeader == std::string::npos) continue;
        if (!Trim(FText.Lines[i]).empty()) where.End = i + 1;
        if (where.Key == std::string::npos && KeyLine(FText.Lines[i], name) && SameName(name, key)) where.Key = i;
    }
    return where;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const TLocation where = Find(section, key);
    if (where.Key == std::string::npos) return defaultValue;
    const std::string& line = FText.Lines[where.Key];
    std::string value(Trim(std::string_view(line).substr(line.find('=') + 1)));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.size() > MaxValueLength) value.resize(MaxValueLength);
    return value;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    CheckEntry(section, key, value);
    const TLocation where = Find(section, key);
    if (where.Key != std::string::npos) {
        std::string_view existingKey;
        KeyLine(FText.Lines[where.Key], existingKey);
        FText.Lines[where.Key] = std::string(existingKey) + "=" + value;
    } else if (where.SectionHeader != std::string::npos) {
        FText.Lines.insert(FText.Lines.begin() + static_cast<std::ptrdiff_t>(where.End), key + "=" + value);
    } else {
        if (!FText.Lines.empty() && !Trim(FText.Lines.back()).empty()) FText.Lines.emplace_back();
        FText.Lines.push_back("[" + section + "]");
        FText.Lines.push_back(key + "=" + value);
    }
}

void TIniFile::UpdateFile() const {
    std::string content;
    for (const std::string& line : FText.Lines) content += line + FText.LineEnd;

    const std::filesystem::path folder = FFileName.has_parent_path() ? FFileName.parent_path() : ".";
    std::string temporary = (folder / ("." + FFileName.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) ThrowWriteError(FFileName, ReasonText(errno));

    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    const mode_t mode = ::stat(FFileName.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
    const bool written = WriteAll(fd, content) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        ThrowWriteError(FFileName, ReasonText(written ? errno : error));
    }
    if (::rename(temporary.c_str(), FFileName.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        ThrowWriteError(FFileName, ReasonText(renameError));
    }
    // The rename itself reaches the disk with the folder's own sync.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}
