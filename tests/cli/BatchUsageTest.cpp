// Bad usage and unreadable input: a clear message, exit status 2, nothing run.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/cli/BatchProcess.h"

namespace {

namespace fs = std::filesystem;

// Starts the batch program through RunBatch and judges it only by exit status and the text on its
// two output streams. The first test is a table of wrong command lines, each paired with the exact
// refusal expected. The second passes valid arguments whose output file cannot be created, and the
// last checks that asking for help or the version succeeds. The range texts here are shared by
// several rows of the table.
const std::string kSeedRange = "Целочисленное поле [зерно датчика]\nдолжно принадлежать множеству [0,4294967295].";
const std::string kValidationRange =
    "Целочисленное поле [число итераций проверки]\nдолжно принадлежать множеству [10,30000].";

TEST(BatchUsageTest, BadCommandLinesAreRefusedWithAMessage) {
    TScratchFolder folder;
    // The study exists, so rows that pass it are refused for the combination of arguments, not for
    // a file that cannot be found.
    const std::string study = (folder.Path() / "s.sfd").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a child process can read it.
    std::ofstream(study) << "[System]\n";
    const std::string missing = (folder.Path() / "нет.sfd").string();
    // A folder that carries the study extension: the name alone does not tell that it cannot be
    // read as a file.
    fs::create_directory(folder.Path() / "папка.sfd");
    const std::string directory = (folder.Path() / "папка.sfd").string();
    const std::string overflow = (folder.Path() / "overflow.sfd").string();
    // 1e999 is beyond the largest double, about 1.8e308. The expected message names the file, the
    // section and the entry as it was written.
    std::ofstream(overflow) << "[System]\nConsts=1\nValue0=1e999\n";
    // Message leaves out the program's prefix and the final line feed, which the loop adds. It is
    // a std::string because some rows build their text from scratch paths at run time.
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"--steps", "1"}, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        {{"--steps", "101"}, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        {{"--steps", "2.0"}, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        {{"--steps="}, "Целочисленное поле [число шагов]\nдолжно принадлежать множеству [2,100]."},
        {{"--iterations", "5"}, "Целочисленное поле [число итераций]\nдолжно принадлежать множеству [10,30000]."},
        {{"--fixing", "yes"}, "значение --fixing: 0 или 1, а не «yes»"},
        {{"--engine", "avx"}, "значение --engine: x87 или vector, а не «avx»"},
        {{"--engine", "Vector"}, "значение --engine: x87 или vector, а не «Vector»"},
        {{"--engine="}, "значение --engine: x87 или vector, а не «»"},
        {{"--engine"}, "параметру --engine нужно значение x87|vector"},
        {{"--seed", "4294967296"}, kSeedRange},
        {{"--seed", "-1"}, kSeedRange},
        {{"--seed", "12a"}, kSeedRange},
        {{"--seed", "1.5"}, kSeedRange},
        {{"--seed", " 7"}, kSeedRange},
        {{"--seed="}, kSeedRange},
        {{"--seed"}, "параметру --seed нужно значение S"},
        {{"--validation", "9"}, kValidationRange},
        {{"--validation=30001"}, kValidationRange},
        {{"--validation=abc"}, kValidationRange},
        {{"--filter", "KF"}, "неизвестный фильтр «KF»: AOF, MAOF, DUOF, FOS или MFOS"},
        {{"--json", ""}, "для --json нужен файл или «-»"},
        {{"--csv", "-", "--json", "-"}, "--csv и --json не могут оба писать в стандартный вывод"},
        {{study, "--json", "-", "--csv", "-"}, "--csv и --json не могут оба писать в стандартный вывод"},
        {{"--bogus"}, "неизвестный параметр «--bogus» (список: tirlan-batch --help)"},
        {{"--steps"}, "параметру --steps нужно значение N"},
        {{"--help=1"}, "параметр --help не принимает значения"},
        {{study, study}, "лишний аргумент «" + study + "»: файл исследования уже задан"},
        {{"--set", "X=1"}, "параметр --set действует только вместе с --formula"},
        {{"--formula", "X", "--steps", "3"}, "параметр --steps не сочетается с --formula"},
        {{study, "--formula", "X"}, "файл исследования не сочетается с --formula"},
        {{"--formula", "X", "--set", "X"}, "--set ждёт NAME=VALUE, а не «X»"},
        {{"--formula", "X", "--set", "1a=2"}, "Ошибочное имя идентификатора [1a]."},
        {{"--formula", "X", "--set", "A=1,5"}, "Вещественное поле [A]\n должно принадлежать множеству (..,..)."},
        {{"--formula", "X", "--set", "A=1e999"}, "Вещественное поле [A]\n должно принадлежать множеству (..,..)."},
        {{missing}, "Файл «" + missing + "» не найден."},
        {{directory}, "Не удалось прочитать файл «" + directory + "»: это папка, а не файл."},
        {{"/dev/zero"}, "Не удалось прочитать файл «/dev/zero»: это не обычный файл."},
        {{overflow}, "Файл «" + overflow + "», [System] Value0=1e999: Вещественное переполнение."},
    };
    // The checks are EXPECT, so a failing row is reported by its message and the remaining rows
    // still run.
    for (const TCase& c : cases) {
        const TProcessResult batch = RunBatch(c.Args);
        EXPECT_EQ(batch.Status, 2) << c.Message;
        // Equality, not a search: a second message or a usage text after the first would fail. A
        // message of two lines carries the prefix once, before its first line.
        EXPECT_EQ(batch.Err, "tirlan-batch: " + c.Message + "\n");
        // Holds for the rows that direct JSON or CSV to "-" as well, so a reader of the pipe gets
        // no partial document.
        EXPECT_EQ(batch.Out, "");
    }
}

TEST(BatchUsageTest, UnwritableJsonTargetIsAnError) {
    TScratchFolder folder;
    // The parent folder is never created, so the file cannot be opened for writing.
    const std::string target = (folder.Path() / "нет папки" / "r.json").string();
    // 2 steps and 10 iterations are the lower ends of the accepted ranges quoted in the table
    // above, which keeps the run short.
    const TProcessResult batch = RunBatch({"--steps", "2", "--iterations", "10", "--json", target});
    EXPECT_EQ(batch.Status, 2);
    // Searched for, not compared whole, so other text on standard error does not fail the test.
    EXPECT_NE(batch.Err.find("tirlan-batch: Не удалось сохранить файл «" + target + "»: нет такого файла или папки."),
              std::string::npos)
        << batch.Err;
}

TEST(BatchUsageTest, HelpAndVersion) {
    const TProcessResult help = RunBatch({"--help"});
    EXPECT_EQ(help.Status, 0);
    // Fragments of the help text: its wording and layout may change as long as these spellings
    // stay.
    for (const char* option : {"--steps N", "--iterations R", "--fixing 0|1", "--json FILE|-", "--filter",
                               "--formula TEXT", "--set NAME=VALUE", "--version"})
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;
    const TProcessResult version = RunBatch({"--version"});
    EXPECT_EQ(version.Status, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test; whatever
    // version follows the space is accepted.
    EXPECT_EQ(version.Out.rfind("tirlan-batch ", 0), 0u);
}

}  // namespace
