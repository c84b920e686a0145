#include "app/study/MeasuredSeries.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "app/study/MeasuredTexts.h"
#include "platform/Cp1251.h"
#include "platform/LineReader.h"

namespace {

struct TCell {
    std::string Text;  // unquoted, without the blanks around it
    int Column;        // from 1
};

// Goes by lead and continuation bits. The code page 1251 bytes C8 EC, for example, start like a
// two-byte character (C8 >> 5 is 6), but EC >> 6 is 3 and not 2, so the answer is false and
// InnerText leaves the text as it is.
bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // extra is -1 for a byte that cannot start a character, so that is ruled out before it
        // enters the unsigned sum. The second test stops a character cut off by the end of the
        // text.
        if (extra < 0 || i + extra >= text.size()) return false;
        for (int j = 1; j <= extra; ++j)
            if ((static_cast<unsigned char>(text[i + j]) >> 6) != 2) return false;
        i += extra + 1;
    }
    return true;
}

// A cell's text as the system's messages and names hold it.
std::string InnerText(const std::string& text) { return IsValidUtf8(text) ? Utf8ToCp1251(text) : text; }

class TSeriesReader {
public:
    TSeriesReader(const std::filesystem::path& file, int maxRows) : FFile(file), FMaxRows(maxRows) {}

    TMeasuredSeries Read() {
        // Has to come before any Split or Parse, since both depend on this flag.
        FSemicolon = HasSemicolon();
        TLineReader reader(FFile);
        std::string line;
        std::vector<std::vector<double>> rows;
        std::vector<std::string> names;
        int lineNumber = 0, columns = 0, blankLine = 0;
        while (reader.Next(line)) {
            ++lineNumber;
            if (Blank(line)) {
                // The first blank line is kept because it is the one to report if more text
                // follows. A file of nothing but blank lines ends with columns still 0 and is
                // refused as empty.
                if (!blankLine) blankLine = lineNumber;
                continue;
            }
            // A blank line is only allowed after the last row.
            if (blankLine) Refuse(blankLine, 1, BlankLineText());
            const std::vector<TCell> cells = Split(line, lineNumber);
            if (lineNumber == 1) {
                columns = static_cast<int>(cells.size());
                if (columns > kMaxMeasuredSeries)
                    Refuse(1, kMaxMeasuredSeries + 1, TooManySeriesText(kMaxMeasuredSeries));
                if (IsHeader(cells)) {
                    names = Names(cells);
                    continue;
                }
            }
            // The place is the first missing or the first extra cell: with 3 columns, a row of 2
            // cells is refused at column 3 and a row of 5 at column 4.
            if (static_cast<int>(cells.size()) != columns)
                Refuse(lineNumber, std::min<int>(cells.size(), columns) + 1,
                       RaggedRowText(static_cast<int>(cells.size()), columns));
            // Tested before the row is added, so exactly FMaxRows rows pass. A row of names does
            // not count.
            if (static_cast<int>(rows.size()) == FMaxRows) Refuse(lineNumber, 1, TooManyRowsText(FMaxRows));
            std::vector<double> row;
            row.reserve(cells.size());
            for (const TCell& cell : cells) row.push_back(Number(cell, lineNumber));
            rows.push_back(std::move(row));
        }
        if (lineNumber == 0 || (columns == 0 && rows.empty())) Refuse(1, 1, EmptyFileText());
        // Only a file whose first line was a row of names gets here, as any other non-blank first
        // line has either become a row or been refused.
        if (rows.empty()) Refuse(lineNumber + 1, 1, NoNumbersText());

        TMeasuredSeries series;
        series.Names = names.empty() ? DefaultNames(columns) : names;
        series.Values = std::make_unique<TMatrix>(static_cast<int>(rows.size()), columns, std::string(),
                                                  TMatrixFill::flWrittenBeforeRead);
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int j = 0; j < columns; ++j) series.Values->SetElement(static_cast<int>(k), j, rows[k][j]);
        return series;
    }

private:
    // Callers rely on this not returning: Number reads *value right after the test that refuses a
    // missing one.
    [[noreturn]] void Refuse(int line, int column, const std::string& what) const {
        throw EMeasuredFileError(MeasuredFileWhereText(InnerText(FFile.string()), line, column) + what);
    }

    bool HasSemicolon() const {
        TLineReader reader(FFile);
        std::string line;
        while (reader.Next(line))
            if (line.find(';') != std::string::npos) return true;
        return false;
    }

    static bool Blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

    // The cells of a line, quotes taken off (RFC 4180: "" inside is one quote).
    std::vector<TCell> Split(const std::string& line, int lineNumber) const {
        const char separator = FSemicolon ? ';' : ',';
        std::vector<TCell> cells;
        std::string text;
        bool quoted = false, wasQuoted = false;
        // Ends the current cell and numbers it by the cells closed before it. Blanks are trimmed
        // from an unquoted cell only; a quoted one keeps them.
        const auto close = [&] {
            const std::size_t first = text.find_first_not_of(" \t");
            const std::size_t last = text.find_last_not_of(" \t");
            const int column = static_cast<int>(cells.size()) + 1;
            cells.push_back(
                {wasQuoted || first == std::string::npos ? text : text.substr(first, last - first + 1), column});
            text.clear();
            wasQuoted = false;
        };
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                Refuse(lineNumber, static_cast<int>(cells.size()) + 1, NotTextText());
            if (quoted) {
                if (c != '"')
                    text += c;
                else if (i + 1 < line.size() && line[i + 1] == '"')
                    text += line[++i];
                else
                    quoted = false;
            } else if (c == '"' && text.find_first_not_of(" \t") == std::string::npos) {
                // Drops the blanks before an opening quote. A quote that follows other characters
                // does not open anything and stays in the text.
                text.clear();
                quoted = wasQuoted = true;
            } else if (c == separator) {
                close();
            } else {
                text += c;
            }
        }
        // Lines are split one at a time, so a quoted cell cannot run on into the next line.
        if (quoted) Refuse(lineNumber, static_cast<int>(cells.size()) + 1, QuoteLeftOpenText());
        // The last cell has no separator after it. In a comma file "1,2," therefore gives three
        // cells, the third one empty.
        close();
        return cells;
    }

    // The number of a cell's text, if it is one (finite or not).
    std::optional<double> Parse(const std::string& text) const {
        std::string digits = text;
        if (FSemicolon)
            for (char& c : digits)
                if (c == ',') c = '.';
        const char* first = digits.data();
        const char* const last = first + digits.size();
        // from_chars takes no leading plus, so one is skipped. "+-5" and a lone "+" keep theirs
        // and fail to parse.
        if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
        // The whole text must be used up: "12abc" stops at the "a" and is no number.
        if (end != last || first == last) return std::nullopt;
        if (error == std::errc::result_out_of_range) {
            // Too small for a double is nearly 0; too large is no finite number.
            const std::size_t exponent = digits.find_first_of("eE");
            // The minus is looked for from the exponent on, so the sign of "-1e400" does not make
            // it tiny. "1e-400" gives 0, while "1e400" gives HUGE_VAL, which Number then refuses.
            const bool tiny = exponent != std::string::npos && digits.find('-', exponent) != std::string::npos;
            return tiny ? 0.0 : HUGE_VAL;
        }
        if (error != std::errc()) return std::nullopt;
        return value;
    }

    double Number(const TCell& cell, int lineNumber) const {
        if (cell.Text.empty()) Refuse(lineNumber, cell.Column, EmptyCellText());
        // Must stand before Parse, which would accept "1.5" in a semicolon file as well. For the
        // same reason such a cell in the first row counts as a number in IsHeader and is refused
        // here, not taken for a name.
        if (FSemicolon && cell.Text.find('.') != std::string::npos)
            Refuse(lineNumber, cell.Column, PointInSemicolonFileText(InnerText(cell.Text)));
        const std::optional<double> value = Parse(cell.Text);
        if (!value) Refuse(lineNumber, cell.Column, NotANumberText(InnerText(cell.Text)));
        if (!std::isfinite(*value)) Refuse(lineNumber, cell.Column, NotFiniteText(InnerText(cell.Text)));
        return *value;
    }

    // A first row of names has no number; one with numbers and names is refused
    // at its first name.
    bool IsHeader(const std::vector<TCell>& cells) const {
        // Empty cells settle nothing, so a first row of empty cells only is no header, and Number
        // refuses its first cell. "inf" and "nan" count as numbers, because Parse accepts them.
        bool numbers = false, names = false;
        const TCell* firstName = nullptr;
        for (const TCell& cell : cells) {
            if (cell.Text.empty()) continue;
            if (Parse(cell.Text)) {
                numbers = true;
            } else {
                names = true;
                if (!firstName) firstName = &cell;
            }
        }
        if (numbers && names) Refuse(1, firstName->Column, MixedHeaderText());
        return names;
    }

    static std::vector<std::string> Names(const std::vector<TCell>& cells) {
        std::vector<std::string> names;
        for (const TCell& cell : cells)
            names.push_back(cell.Text.empty() ? "y" + std::to_string(cell.Column) : InnerText(cell.Text));
        return names;
    }

    static std::vector<std::string> DefaultNames(int columns) {
        std::vector<std::string> names;
        for (int j = 1; j <= columns; ++j) names.push_back("y" + std::to_string(j));
        return names;
    }

    std::filesystem::path FFile;
    int FMaxRows;
    bool FSemicolon = false;
};

}  // namespace

TMeasuredSeries ReadMeasuredSeries(const std::filesystem::path& file, int maxRows) {
    return TSeriesReader(file, maxRows).Read();
}
