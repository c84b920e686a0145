// Measured series read from CSV: both dialects, a named header, a BOM and
// CR LF give the same numbers; every refusal names the file, line and column.
#include <gtest/gtest.h>

#include <fstream>

#include "app/study/MeasuredSeries.h"
#include "platform/Cp1251.h"
#include "tests/study/SameResults.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Binary mode keeps the bytes as given, so CR LF and a zero byte reach the reader unchanged. The
// temporary stream closes at the end of its statement, so the file is complete before the path is
// returned; an existing file of that name is overwritten.
std::filesystem::path Write(const TScratchFolder& folder, const std::string& name, const std::string& content) {
    const std::filesystem::path file = folder.Path() / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

TEST(MeasuredSeries, DialectsHeaderBomAndLineEndsReadTheSameNumbers) {
    const TScratchFolder folder;
    const struct {
        const char* Name;
        std::string Content;
        // Expected names stand here in UTF-8 and pass through Cp1251 for the comparison. An empty
        // heading takes the name of its position: the third cell of header.csv becomes y3.
        const char* Names[3];
    } files[] = {
        {"plain.csv", "0.5,-1,2e-3\n1.25,0,3\n", {"y1", "y2", "y3"}},
        {"semicolon.csv", "0,5;-1;2e-3\r\n1,25;0;3\r\n", {"y1", "y2", "y3"}},
        {"header.csv", "\xEF\xBB\xBF\"t, °C\",p,\r\n0.5, -1 ,\"2e-3\"\r\n+1.25,0,3\r\n\r\n", {"t, °C", "p", "y3"}},
        {"excel.csv", "\xE4\xE0\xE2\xeb\xE5\xED\xE8\xE5;b;c\n0,5;-1;0,002\n1,25;0;3\n", {"давление", "b", "c"}},
    };
    // The 8 is the number of steps and only an upper limit: two rows are accepted.
    const TMeasuredSeries first = ReadMeasuredSeries(Write(folder, files[0].Name, files[0].Content), 8);
    ASSERT_EQ(2, first.Values->Rows());
    // The other files are compared only with this one, so one known number is checked here: rows
    // are steps, columns are series.
    EXPECT_EQ(0.002, first.Values->GetElement(0, 2));
    for (const auto& file : files) {
        const TMeasuredSeries series = ReadMeasuredSeries(Write(folder, file.Name, file.Content), 8);
        EXPECT_TRUE(SameMatrix(first.Values.get(), series.Values.get())) << file.Name;
        // Stops here on a wrong count, because the next line indexes three names.
        ASSERT_EQ(3u, series.Names.size()) << file.Name;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(Cp1251(file.Names[j]), series.Names[j]) << file.Name;
    }
}

TEST(MeasuredSeries, EachRefusalNamesTheFileTheLineAndTheColumn) {
    const TScratchFolder folder;
    const struct {
        const char* Why;
        // A std::string, because the control character case holds a zero byte that would end a C
        // string; its length of 8 is given explicitly.
        std::string Content;
        // Both count from 1, and Column counts cells, not characters: abc in "3,abc" is column 2.
        // A short row is refused at its first missing cell, a long one at its first extra cell.
        int Line, Column;
        const char* Says;
    } cases[] = {
        {"a word among numbers", "1,2\n3,abc\n", 2, 2, "«abc» — не число."},
        {"infinity", "1,inf\n", 1, 2, "«inf» — не конечное число."},
        {"not a number", "1;nan\n", 1, 2, "«nan» — не конечное число."},
        {"beyond the doubles", "1e999,2\n", 1, 1, "«1e999» — не конечное число."},
        {"a row too short", "1,2,3\n4,5\n", 2, 3, "значений в строке 2, а в первой строке 3."},
        {"a row too long", "a,b\n1,2\n3,4,5\n", 3, 3, "значений в строке 3, а в первой строке 2."},
        {"more rows than steps", "1\n2\n3\n4\n", 4, 1, "строк с числами больше, чем шагов в исследовании (3)."},
        {"an empty file", "", 1, 1, "файл пуст."},
        {"only blank lines", "\n  \n", 1, 1, "файл пуст."},
        {"a header alone", "a,b\n", 2, 1, "после строки имён нет ни одной строки чисел."},
        {"not text", std::string("1,2\n3,\0\x01", 8) + "\n", 2, 2, "это не текстовый файл (управляющий символ)."},
        {"names and numbers in the first row", "x,2,z\n1,2,3\n", 1, 1, "в первой строке и имена, и числа"},
        {"an empty cell", "1,,3\n", 1, 2, "пустое значение."},
        {"a blank line between rows", "1\n\n2\n", 2, 1, "пустая строка среди данных."},
        {"a quote left open", "\"a,b\n1,2\n", 1, 1, "кавычка не закрыта до конца строки."},
        {"a point in a semicolon file", "1;2.5\n", 1, 2,
         "«2.5»: в файле с разделителем «;» дробную часть отделяет запятая."},
        {"a hexadecimal number", "1\n0x10\n", 2, 1, "«0x10» — не число."},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = Write(folder, "ряды.csv", c.Content);
        try {
            ReadMeasuredSeries(file, 3);
            ADD_FAILURE() << c.Why << ": accepted";
        } catch (const EMeasuredFileError& e) {
            const std::string where = "Ошибка в файле измерений «" + file.string() + "», строка " +
                                      std::to_string(c.Line) + ", столбец " + std::to_string(c.Column) + ": ";
            // Position 0 means that the message begins with the place and the reason; Says may be
            // just the start of a longer reason.
            EXPECT_EQ(0u, Cp1251ToUtf8(e.Message()).find(where + c.Says)) << c.Why << ": " << Cp1251ToUtf8(e.Message());
        }
    }
}

TEST(MeasuredSeries, AtMostTheMostSeries) {
    const TScratchFolder folder;
    std::string row;
    // Gives "1,1,...,1" with exactly kMaxMeasuredSeries cells, no comma before the first.
    for (int j = 0; j < kMaxMeasuredSeries; ++j) row += j ? ",1" : "1";
    EXPECT_EQ(kMaxMeasuredSeries, ReadMeasuredSeries(Write(folder, "most.csv", row + "\n"), 3).Values->Cols());
    try {
        ReadMeasuredSeries(Write(folder, "more.csv", row + ",1\n"), 3);
        ADD_FAILURE() << "accepted";
    } catch (const EMeasuredFileError& e) {
        // The numbers are written out, so this text must change together with kMaxMeasuredSeries.
        EXPECT_NE(std::string::npos,
                  Cp1251ToUtf8(e.Message()).find("строка 1, столбец 100001: рядов больше, чем 100000."));
    }
}

TEST(MeasuredSeries, AFileThatCannotBeOpenedSaysWhy) {
    EXPECT_THROW(ReadMeasuredSeries("/nonexistent/ряды.csv", 3), EInOutError);
    // A directory exists, yet it must be refused like the missing file, with EInOutError.
    EXPECT_THROW(ReadMeasuredSeries("/tmp", 3), EInOutError);
}

}  // namespace
