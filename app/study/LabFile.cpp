#include "app/study/LabFile.h"

#include <cstdint>

#include "platform/Cp1251.h"
#include "platform/LineReader.h"

namespace {

// ---- Texts of this file ----------------------------------------------------

// The blocks as the messages name them: the seven formulas, then the constants.
std::string BlockName(int block) {
    static const char* const names[fiCount + 1] = {
        "a(X, V)", "b(X, W)", "tau(z, P)", "theta(z, P)", "h(s, Q)", "F(s, Q)", "G(s, Q)", "констант",
    };
    return Cp1251(names[block]);
}

std::string Where(const std::filesystem::path& file, int line) {
    return Cp1251("Ошибка в файле лабораторной работы «") + Utf8ToCp1251(file.string()) + Cp1251("», строка ") +
           std::to_string(line) + ": ";
}

// A short, printable excerpt of a faulty line (it may come from a binary file).
std::string Excerpt(const std::string& line) {
    std::string text = line.substr(0, 40);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return line.size() > text.size() ? text + "..." : text;
}

// ---- Reading -------------------------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBlankLine(const std::string& line) {
    for (char c : line)
        if (!IsBlank(c)) return false;
    return true;
}

// A decimal count after leading blanks, ended by a blank or the line's end.
// Every negative count is an empty block, however many digits it has.
bool ParseCount(const std::string& line, int32_t& count) {
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i])) ++i;
    const bool negative = i < line.size() && line[i] == '-';
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
    const std::size_t digits = i;
    int64_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        if (value <= INT32_MAX) value = value * 10 + (line[i] - '0');
    if (i == digits || (i < line.size() && !IsBlank(line[i]))) return false;
    if (negative) {
        count = 0;
        return true;
    }
    if (value > INT32_MAX) return false;
    count = static_cast<int32_t>(value);
    return true;
}

// The file's lines one at a time: memory for the line at hand only.
class TLabReader {
public:
    explicit TLabReader(const std::filesystem::path& file) : FFile(file), FLines(file) {}

    // Reads one block, appending its lines to items as they come.
    void ReadBlock(int block, std::vector<std::string>& items) {
        const int32_t count = ReadCount(block);
        for (int32_t i = 0; i < count; ++i) {
            if (!NextLine())
                throw ELabFileError(Where(FFile, FLineNumber + 1) + Cp1251("файл кончился, а блоку ") +
                                        BlockName(block) + Cp1251(" не хватает строк: прочитано ") + std::to_string(i) +
                                        Cp1251(" из ") + std::to_string(count) + ".",
                                    FLineNumber + 1);
            items.push_back(FLine);
        }
    }

private:
    bool NextLine() {
        if (!FLines.Next(FLine)) return false;
        ++FLineNumber;
        return true;
    }

    int32_t ReadCount(int block) {
        bool more;
        while ((more = NextLine()) && IsBlankLine(FLine)) {}
        if (!more)
            throw ELabFileError(Where(FFile, FLineNumber + 1) +
                                    Cp1251("файл кончился, а ожидалось число строк блока ") + BlockName(block) + ".",
                                FLineNumber + 1);
        int32_t count = 0;
        if (!ParseCount(FLine, count))
            throw ELabFileError(Where(FFile, FLineNumber) + Cp1251("ожидалось число строк блока ") + BlockName(block) +
                                    Cp1251(", а стоит «") + Excerpt(FLine) + Cp1251("»."),
                                FLineNumber);
        return count;
    }

    const std::filesystem::path& FFile;
    TLineReader FLines;
    std::string FLine;
    int FLineNumber = 0;  // of FLine, 1-based
};

}  // namespace

void ReadLabFile(const std::filesystem::path& file, TLabFile& lab) {
    TLabReader reader(file);
    for (int block = 0; block < fiCount; ++block) reader.ReadBlock(block, lab.Formulas[block]);
    reader.ReadBlock(fiCount, lab.ConstantNames);
}
