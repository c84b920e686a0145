/*
 * Writes small INI files byte for byte into a scratch folder, runs them through TIniFile and
 * compares either the values read or the whole file afterwards. What WriteString changes is
 * visible to ReadString of the same object at once but reaches the disk with UpdateFile, so the
 * tests call that before they compare bytes or open a second object. Cyrillic keys, values and
 * error messages are CP1251 while paths are UTF-8, hence the conversions around them.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder with a Cyrillic name for every test.
class IniFileTest : public ::testing::Test {
protected:
    // Binary mode keeps "\r\n" and "\n" as given. The stream is a temporary, so the file is
    // flushed and closed before the path is returned. An existing file is truncated, which lets
    // the loops below reuse one name.
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path file = Folder / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static std::string Read(const fs::path& file) { return ReadAll(file); }

    TScratchFolder Scratch{"Папка с данными"};
    // Refers into Scratch, so it has to be declared after it.
    const fs::path& Folder = Scratch.Path();
};

TEST_F(IniFileTest, ReadsKeysLikeTheProfileFunctions) {
    const fs::path file = Write("исследование.sfd",
                                "; comment=1\r\n"
                                "Object=outside any section\r\n"
                                "\r\n"
                                "[System]\r\n"
                                "Object=0.2 * X\r\n"
                                "  steps  =  12  \r\n"
                                "Quoted=\"  a b  \"\r\n"
                                "Single='x'\r\n"
                                "Half=\"x\r\n"
                                "Empty=\r\n"
                                "Object=second one is ignored\r\n"
                                "NoEquals\r\n"
                                "[ Structure ]\r\n"
                                "tau=z\r\n"
                                "[system]\r\n"
                                "Later=ignored, the first section of a name counts\r\n");
    const TIniFile ini(file);
    // "Empty" has a line and gives "", while "NoEquals" has no '=' and gives the default. A lone
    // opening quote stays part of the value; a matching pair is removed and the blanks inside it
    // survive. "Later" stands under the second [system] and "tau" under another section, so
    // neither is found in System.
    struct TCase {
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"System", "Object", "0.2 * X"},
        {"SYSTEM", "OBJECT", "0.2 * X"},
        {"System", "Steps", "12"},
        {"System", "Quoted", "  a b  "},
        {"System", "Single", "x"},
        {"System", "Half", "\"x"},
        {"System", "Empty", ""},
        {"System", "NoEquals", "<default>"},
        {"System", "Later", "<default>"},
        {"System", "tau", "<default>"},
        {"structure", "TAU", "z"},
        {"Modeling", "Object", "<default>"},
        {"System", "; comment", "<default>"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Expected) << c.Section << "/" << c.Key;
}

TEST_F(IniFileTest, CyrillicNamesMatchWithoutRegardToCase) {
    // The second key holds letters outside the main CP1251 alphabet block. There the step from
    // capital to small is 0x20, but it is 0x10 for Ё, 0x0F for Ґ and 1 for Ў, so adding one fixed
    // offset would not match them.
    const fs::path file = Write("a.ini", Cp1251("[Раздел]\nКлюч=значение\nЇжак_Ёж_Ґ_Ў_Ђ=ще\n"));
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadString(Cp1251("РАЗДЕЛ"), Cp1251("ключ"), ""), Cp1251("значение"));
    EXPECT_EQ(ini.ReadString(Cp1251("раздел"), Cp1251("їжак_ёж_ґ_ў_ђ"), ""), Cp1251("ще"));
}

TEST_F(IniFileTest, ValueIsCutTo2047Characters) {
    const std::string longValue(5000, 'q');
    const fs::path file = Folder / "long.ini";
    TIniFile writer(file);
    writer.WriteString("S", "Long", longValue);
    writer.UpdateFile();
    EXPECT_NE(Read(file).find(longValue), std::string::npos) << "the whole value is written";
    // A new object reads the file again: 5000 characters are on disk and the first kMaxValueLength
    // of them come back.
    EXPECT_EQ(TIniFile(file).ReadString("S", "Long", ""), std::string(TIniFile::kMaxValueLength, 'q'));
}

// Writes keep every line they do not touch, in the file's own line ends.
TEST_F(IniFileTest, WritesUpdateTheFileInPlace) {
    // A new key goes after the last non-blank line of its section, so Steps lands before the blank
    // line that precedes [Foreign]. A changed line keeps the key's spelling but loses the blanks
    // around '=': "OBJECT = old" becomes "OBJECT=new". A new section gets a blank line before it
    // unless the file already ends with one, and a line holding just a space counts as blank. An
    // empty file gets CRLF.
    struct TCase {
        const char* Name;
        std::string Before, After;
    } cases[] = {
        {"CRLF", "; kept\r\n[System]\r\nObject=old\r\nName7=left\r\n\r\n[Foreign]\r\nkey=stays\r\n",
         "; kept\r\n[System]\r\nObject=new\r\nName7=left\r\nSteps=5\r\n\r\n[Foreign]\r\nkey=stays\r\n"
         "\r\n[Modeling]\r\nFixing=1\r\n"},
        {"LF", "[system]\nOBJECT = old\n", "[system]\nOBJECT=new\nSteps=5\n\n[Modeling]\nFixing=1\n"},
        {"no final line end", "[System]\nObject=old", "[System]\nObject=new\nSteps=5\n\n[Modeling]\nFixing=1\n"},
        {"empty", "", "[System]\r\nObject=new\r\nSteps=5\r\n\r\n[Modeling]\r\nFixing=1\r\n"},
        {"CR alone", "[System]\rObject=old\r", "[System]\rObject=new\rSteps=5\r\r[Modeling]\rFixing=1\r"},
        {"byte-order mark", "\xEF\xBB\xBF[System]\r\nObject=old\r\n",
         "\xEF\xBB\xBF[System]\r\nObject=new\r\nSteps=5\r\n\r\n[Modeling]\r\nFixing=1\r\n"},
        {"blank lines at the end", "[System]\nObject=old\n\n \n",
         "[System]\nObject=new\nSteps=5\n\n \n[Modeling]\nFixing=1\n"},
    };
    for (const TCase& c : cases) {
        const fs::path file = Write("study.sfd", c.Before);
        TIniFile ini(file);
        ini.WriteString("System", "Object", "new");
        ini.WriteString("System", "Steps", "5");
        ini.WriteString("Modeling", "Fixing", "1");
        ini.UpdateFile();
        EXPECT_EQ(Read(file), c.After) << c.Name;
    }
}

// New keys, then changes of them and of older keys, all in one object: each
// lands on its own line, and reads see the latest values. A comment belongs to
// the section it stands in, so new keys of A follow it.
TEST_F(IniFileTest, RepeatedWritesKeepEveryKeyOnItsLine) {
    // Inserting n1 moves [B] and everything below it down a line, and n3 does so again after n2
    // and c were added. The later write to c must still reach its own line. "a"/"N1" finds the
    // existing n1 and keeps its first spelling.
    const fs::path file = Write("s.ini", "[A]\nold=1\n\n; about B\n[B]\nb=2\n");
    TIniFile ini(file);
    ini.WriteString("A", "n1", "x");
    ini.WriteString("B", "n2", "y");
    ini.WriteString("a", "N1", "x2");
    ini.WriteString("A", "old", "1b");
    ini.WriteString("C", "c", "z");
    ini.WriteString("A", "n3", "w");
    ini.WriteString("c", "c", "z2");
    EXPECT_EQ(ini.ReadString("A", "n1", ""), "x2");
    EXPECT_EQ(ini.ReadString("C", "C", ""), "z2");
    ini.UpdateFile();
    EXPECT_EQ(Read(file), "[A]\nold=1b\n\n; about B\nn1=x2\nn3=w\n[B]\nb=2\nn2=y\n\n[C]\nc=z2\n");
}

// A section name that comes again: its first section counts for reads and
// writes, the later ones stay as they were, and a new section after the last
// one gets its blank line only where the file does not end with one.
TEST_F(IniFileTest, RepeatedSectionsStayAsTheyWere) {
    // In the second case the last line has no line end, so one is added before the blank line and
    // [C]. In the third the first [A] is empty, and its new keys go directly under that header,
    // before the next [A].
    const struct {
        std::string Before, After;
    } cases[] = {
        {"[A]\na=1\n\n[B]\nb=1\n[a]\na=2\nz=9\n\n", "[A]\na=5\nn=x\nz=7\n\n[B]\nb=1\n[a]\na=2\nz=9\n\n[C]\nc=1\n"},
        {"[A]\na=1\n[A]\nb=2", "[A]\na=5\nn=x\nz=7\n[A]\nb=2\n\n[C]\nc=1\n"},
        {"x=0\n[A]\n[A]\n[A]\n\n", "x=0\n[A]\na=5\nn=x\nz=7\n[A]\n[A]\n\n[C]\nc=1\n"},
    };
    for (const auto& c : cases) {
        const fs::path file = Write("s.ini", c.Before);
        TIniFile ini(file);
        // In the first case z=9 exists, but under the second [a], so the read falls back to the
        // default and the write below adds a new z to the first section.
        EXPECT_EQ(ini.ReadString("A", "z", "none"), "none") << "a key of a later section is not read";
        ini.WriteString("A", "a", "5");
        ini.WriteString("A", "n", "x");
        ini.WriteString("A", "z", "7");
        ini.WriteString("C", "c", "1");
        // Read before UpdateFile, so the value comes from the object and not from the disk.
        EXPECT_EQ(ini.ReadString("a", "A", ""), "5");
        ini.UpdateFile();
        EXPECT_EQ(Read(file), c.After) << c.Before;
    }
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedOnUpdate) {
    // A path that does not exist is accepted by the constructor and treated as empty, unlike one
    // that exists but cannot be read as a file.
    const fs::path file = Folder / "новый.sfd";
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadString("System", "Steps", "9"), "9");
    EXPECT_FALSE(fs::exists(file)) << "nothing is written before UpdateFile";
    ini.WriteString("System", "Steps", "8");
    ini.UpdateFile();
    EXPECT_EQ(Read(file), "[System]\r\nSteps=8\r\n");
    EXPECT_EQ(fs::directory_iterator(Folder)->path(), file) << "no temporary file is left beside it";
}

TEST_F(IniFileTest, ReplacementKeepsThePermissions) {
    const fs::path file = Write("mode.ini", "[S]\nk=1\n");
    // This is mode 0640. A new file under the common umask 022 would get 0644, so a replacement
    // that did not take over the old mode would show here.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TIniFile ini(file);
    ini.WriteString("S", "k", "2");
    ini.UpdateFile();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(IniFileTest, BinaryAndHugeFilesDoNotBreakReadingOrWriting) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary(100000, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    std::string huge;
    while (huge.size() < 10 * 1024 * 1024) huge += "Filler" + std::to_string(huge.size()) + "=some value of a line\n";
    // The size in each filler key grows from line to line, so the names differ, and Last stands
    // behind more than 10 MiB of them.
    huge = "[Big]\n" + huge + "Last=end\n";

    for (const std::string* content : {&binary, &huge}) {
        const fs::path file = Write("data.ini", *content);
        TIniFile ini(file);
        // The result is ignored because random bytes have no expected value; the call just has to
        // return.
        ini.ReadString("System", "Steps", "9");
        ini.WriteString("System", "Steps", "8");
        ini.UpdateFile();
        EXPECT_EQ(TIniFile(file).ReadString("System", "Steps", ""), "8");
    }
    // data.ini now holds the second content, since the loop wrote both under one name. The added
    // section can only have made it longer.
    EXPECT_EQ(TIniFile(Folder / "data.ini").ReadString("big", "last", ""), "end");
    EXPECT_GE(fs::file_size(Folder / "data.ini"), huge.size());
}

TEST_F(IniFileTest, EntriesThatWouldBreakTheLinesAreRefused) {
    const std::string before = "[S]\nk=1\n";
    const fs::path file = Write("s.ini", before);
    TIniFile ini(file);
    // Each entry would read back as something else: a line break starts a new line, '=' inside a
    // key ends it early, a leading '[' looks like a section header, ']' closes the section name
    // too soon, and a leading blank is trimmed on reading.
    struct TCase {
        const char *Section, *Key, *Value;
    } cases[] = {
        {"S", "k", "1\n[Other]"}, {"S", "k", "a\rb"}, {"S", "k=", "v"}, {"S", "[k", "v"},
        {"S]", "k", "v"},         {"", "k", "v"},     {"S", "", "v"},   {"S", " k", "v"},
    };
    for (const TCase& c : cases) {
        EXPECT_THROW(ini.WriteString(c.Section, c.Key, c.Value), EWriteError) << c.Section << "/" << c.Key;
    }
    // A refused write must leave nothing pending, so this update has to leave the bytes as they
    // were.
    ini.UpdateFile();
    EXPECT_EQ(Read(file), before);
}

TEST_F(IniFileTest, UnreadableTargetsGiveAClearError) {
    fs::create_directory(Folder / "folder.ini");
    // A named pipe without a writer: reading it must not wait.
    ASSERT_EQ(::mkfifo((Folder / "pipe.ini").c_str(), 0600), 0);
    // A directory, a character device and a pipe: they exist, but none is a regular file.
    const fs::path cases[] = {Folder / "folder.ini", "/dev/null", Folder / "pipe.ini"};
    for (const fs::path& file : cases) {
        try {
            TIniFile ini(file);
            // ADD_FAILURE does not leave the test, so the remaining paths are still tried.
            ADD_FAILURE() << file << " was read";
        } catch (const EInOutError& e) {
            // The message is CP1251, so the searched text is built in it too. The system's reason
            // after the colon is not compared.
            EXPECT_NE(
                e.Message().find(Cp1251("Не удалось прочитать файл «") + Utf8ToCp1251(file.string()) + Cp1251("»: ")),
                std::string::npos)
                << Cp1251ToUtf8(e.Message());
        }
    }
}

TEST_F(IniFileTest, FailedUpdateNamesTheFileAndTheReason) {
    // The parent folder is missing as well. Construction and WriteString still succeed, and the
    // error comes with UpdateFile, which has to create the file.
    const fs::path file = Folder / "нет такой папки" / "s.sfd";
    TIniFile ini(file);
    ini.WriteString("S", "k", "v");
    try {
        ini.UpdateFile();
        FAIL() << "written into a missing folder";
    } catch (const EWriteError& e) {
        EXPECT_EQ(Cp1251ToUtf8(e.Message()),
                  "Не удалось сохранить файл «" + file.string() + "»: нет такого файла или папки.");
    }
}

}  // namespace
