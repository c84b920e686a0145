/*
 * Writes small lab files byte by byte and checks what the reader makes of them. A file is a row of
 * blocks, each a count line followed by that many lines: seven formulas in the order a, b, tau,
 * theta, h, F, G, then the names of the constants. Good files go through Read; malformed ones go
 * through ReadFailing, which checks the line number and returns the message, while the caller's
 * TLabFile shows what had been read before the error.
 */
#include "app/study/LabFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Cp1251.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

class LabFileTest : public ::testing::Test {
protected:
    TLabFile Read(const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the reader opens the file.
        std::ofstream(File, std::ios::binary) << bytes;
        TLabFile lab;
        ReadLabFile(File, lab);
        return lab;
    }
    // Reads a malformed file: the error's line and message, and what was read before it.
    std::string ReadFailing(const std::string& bytes, int expectedLine, TLabFile& lab) {
        std::ofstream(File, std::ios::binary) << bytes;
        try {
            ReadLabFile(File, lab);
        } catch (const ELabFileError& e) {
            EXPECT_EQ(e.Line(), expectedLine);
            return Cp1251ToUtf8(e.Message());
        }
        // Records the failure without leaving the function; the empty text returned then fails the
        // caller's comparison too.
        ADD_FAILURE() << "read without error";
        return {};
    }
    // The message names the whole path and the line, counted from 1.
    std::string Prefix(int line) const {
        return "Ошибка в файле лабораторной работы «" + File.string() + "», строка " + std::to_string(line) + ": ";
    }

    // Members are initialized in the order they stand: the folder must exist before Root refers to
    // it, and Root before File is built from it.
    TScratchFolder Scratch{""};
    const fs::path& Root = Scratch.Root();
    const fs::path File = Root / "лабораторная.txt";
};

TEST_F(LabFileTest, ReadsSevenFormulaBlocksAndTheConstants) {
    // Count lines may have blanks around the number or a word after it, and blank lines before a
    // count are skipped. Inside a block a blank line is an item: the count 3 takes "s", "" and "
    // Q  ".
    const std::string text =
        "2\n0.2 * X * X + 0.8 * V\nA * X + V\n"
        "1 formula\nX + 0.25 * W\n"
        "\n   \n  1\t\n0.2 * (z * z + P)\n"
        "0\n"
        "-4\n"
        "3\ns\n\n  Q  \n"
        "1\nQ + 0.0625\n"
        "2\n" +
        Cp1251("Альфа") + "\nB\n";
    const auto ended = [&](const std::string& end) {
        std::string out;
        // Both branches must be strings, hence the one-character string for c.
        for (char c : text) out += c == '\n' ? end : std::string(1, c);
        return out;
    };
    // LF, CR LF and CR alone end lines alike; a byte-order mark before the first is no text.
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& bytes : {text, ended("\r\n"), ended("\r"), mark + text, mark + ended("\r")}) {
        const TLabFile lab = Read(bytes);
        EXPECT_EQ(lab.Formulas[fiObject], (std::vector<std::string>{"0.2 * X * X + 0.8 * V", "A * X + V"}));
        EXPECT_EQ(lab.Formulas[fiMeasure], (std::vector<std::string>{"X + 0.25 * W"}));
        EXPECT_EQ(lab.Formulas[fiTau], (std::vector<std::string>{"0.2 * (z * z + P)"}));
        EXPECT_TRUE(lab.Formulas[fiTheta].empty());
        EXPECT_TRUE(lab.Formulas[fiH].empty()) << "a negative count is an empty block";
        EXPECT_EQ(lab.Formulas[fiF], (std::vector<std::string>{"s", "", "  Q  "})) << "lines are taken whole";
        EXPECT_EQ(lab.Formulas[fiG], (std::vector<std::string>{"Q + 0.0625"}));
        EXPECT_EQ(lab.ConstantNames, (std::vector<std::string>{Cp1251("Альфа"), "B"}));
    }
}

// Every count of zero or less is an empty block, the smallest 32-bit one and
// longer ones included; the next line is the next block's count.
TEST_F(LabFileTest, CountsOfZeroOrLessAreEmptyBlocks) {
    for (const char* count : {"0", "-0", "-1", "-2147483648", "-2147483649", "-99999999999999999999", "+0"}) {
        // The count under test stands for a(X, V), and the 1 after it belongs to b(X, W). If the
        // reader took a line for the first block, or refused a count below the 32-bit range, the
        // later blocks would shift or be missing.
        const TLabFile lab = Read(std::string(count) + "\n1\nX + W\n0\n0\n0\n0\n0\n1\nK\n");
        EXPECT_TRUE(lab.Formulas[fiObject].empty()) << count;
        EXPECT_EQ(lab.Formulas[fiMeasure], (std::vector<std::string>{"X + W"})) << count;
        EXPECT_EQ(lab.ConstantNames, (std::vector<std::string>{"K"})) << count;
    }
}

TEST_F(LabFileTest, LastLineWithoutLineEndCounts) {
    const TLabFile lab = Read("0\n0\n0\n0\n0\n0\n0\n1\nK");
    EXPECT_EQ(lab.ConstantNames, (std::vector<std::string>{"K"}));
}

TEST_F(LabFileTest, MalformedFilesSayWhatAndWhereAndKeepWhatWasRead) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        int Line;
        std::string Message;
        // Shows that the first block survives an error in a later one, and that an unfinished
        // block keeps the lines it got.
        std::size_t ObjectItems;
    } cases[] = {
        {"count is no number", "1\na\nabc\n", 3, "ожидалось число строк блока b(X, W), а стоит «abc».", 1},
        {"digits glued to text", "1\na\n2x\n", 3, "ожидалось число строк блока b(X, W), а стоит «2x».", 1},
        {"count beyond 32 bits", "99999999999\n", 1, "ожидалось число строк блока a(X, V), а стоит «99999999999».", 0},
        {"ends inside a block", "3\na\nb\n", 4, "файл кончился, а блоку a(X, V) не хватает строк: прочитано 2 из 3.",
         2},
        {"ends before the constants", "0\n0\n0\n0\n0\n0\n1\nG\n\n", 10,
         "файл кончился, а ожидалось число строк блока констант.", 0},
        {"empty file", "", 1, "файл кончился, а ожидалось число строк блока a(X, V).", 0},
        {"binary", std::string("\x01\x02\0\xff=garbage", 12), 1,
         "ожидалось число строк блока a(X, V), а стоит «??\?\xd1\x8f=garbage».", 0},
    };
    // The binary row is built with an explicit length of 12, since its zero byte would otherwise
    // end the text.
    for (const TCase& c : cases) {
        TLabFile lab;
        EXPECT_EQ(ReadFailing(c.Bytes, c.Line, lab), Prefix(c.Line) + c.Message) << c.Name;
        EXPECT_EQ(lab.Formulas[fiObject].size(), c.ObjectItems) << c.Name;
    }
}

TEST_F(LabFileTest, PartialBlockIsKeptForTheCaller) {
    TLabFile lab;
    ReadFailing("0\n0\n0\n0\n0\n0\n2\nQ\n", 9, lab);
    EXPECT_EQ(lab.Formulas[fiG], (std::vector<std::string>{"Q"}));
}

TEST_F(LabFileTest, MissingFileIsAnInputError) {
    TLabFile lab;
    // Two handlers, because a file that cannot be opened must be told from one that was opened and
    // is malformed.
    try {
        ReadLabFile(Root / "нет.txt", lab);
        FAIL() << "read";
    } catch (const ELabFileError&) {
        FAIL() << "not a malformed file";
    } catch (const EInOutError& e) {
        EXPECT_EQ(Cp1251ToUtf8(e.Message()),
                  "Не удалось прочитать файл «" + (Root / "нет.txt").string() + "»: нет такого файла или папки.");
    }
}

TEST_F(LabFileTest, HugeCountDoesNotReserveMemory) {
    TLabFile lab;
    ReadFailing("2000000000\nonly one\n", 3, lab);
    EXPECT_EQ(lab.Formulas[fiObject].size(), 1u);
}

}  // namespace
