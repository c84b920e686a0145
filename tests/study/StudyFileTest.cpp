/*
 * Checks that a study and its constants survive the trip through a sectioned text file, and that
 * odd, damaged or unreachable files end in defaults or in a clear error. The tests put bytes or a
 * saved study at one path, load from it, and compare the study, the constant list or the raw
 * bytes. A save over an existing file keeps lines it does not set, so an earlier save affects the
 * next. Formulas, names and messages are in code page 1251, while the literals here are UTF-8,
 * hence the conversions around them.
 */
#include "app/study/StudyFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Steps, iterations and the fixing switch all differ from what a load gives for missing keys (9,
// 1000 and true), so a field that was not read shows up in a comparison.
TStudyInput SampleStudy() {
    TStudyInput study;
    study.Formulas = {"A * X + B * V", "X + 0.5 * W", "A * z", "A * A * P + B * B", "s", "Q + 0.25", "1"};
    study.Steps = 17;
    study.Iterations = 2500;
    study.Fixing = false;
    return study;
}

class StudyFileTest : public ::testing::Test {
protected:
    // Replaces the whole file; binary mode keeps the line ends exactly as given, which several
    // tests depend on.
    void WriteFile(const std::string& bytes) { std::ofstream(File, std::ios::binary) << bytes; }
    std::string ReadFile() const { return ReadAll(File); }
    static void AddConstant(TSSList& list, const std::string& name, double value) {
        list.Add(new TScalar(name, value));
    }
    // The index must name an existing TScalar, as the result of the cast is dereferenced
    // unchecked; assert Count first where the number of constants is in doubt.
    static const TScalar& Constant(const TSSList& list, int i) { return *dynamic_cast<const TScalar*>(list.Items(i)); }

    TScratchFolder Scratch;
    const fs::path& Root = Scratch.Root();
    const fs::path& Folder = Scratch.Path();
    // The Cyrillic name takes a non-ASCII path through every load, save and error message that
    // uses File. It is built from Folder, so it must stay declared below it.
    const fs::path File = Folder / "система.sfd";
};

TEST_F(StudyFileTest, FreshSaveWritesTheKeysInOrder) {
    TSSList constants;
    AddConstant(constants, "A", 0.25);
    AddConstant(constants, Cp1251("Бета"), -2);
    {
        // Saving under a decimal comma shows that the values are written with a point all the
        // same. The block ends the locale before the file is compared.
        TCommaLocale comma;
        ASSERT_TRUE(comma.Active());
        SaveStudy(File, SampleStudy(), constants);
    }
    // The two system formulas and the five of the structure go to separate sections, and a blank
    // line parts the sections but does not follow the last. Values such as 0.25 carry 15 decimals.
    EXPECT_EQ(Cp1251ToUtf8(ReadFile()),
              "[System]\r\n"
              "Object=A * X + B * V\r\n"
              "Measure=X + 0.5 * W\r\n"
              "Steps=17\r\n"
              "Consts=2\r\n"
              "Name0=A\r\n"
              "Value0=0.250000000000000\r\n"
              "Name1=Бета\r\n"
              "Value1=-2.000000000000000\r\n"
              "\r\n"
              "[Structure]\r\n"
              "Tau=A * z\r\n"
              "Theta=A * A * P + B * B\r\n"
              "H=s\r\n"
              "F=Q + 0.25\r\n"
              "G=1\r\n"
              "\r\n"
              "[Modeling]\r\n"
              "Iterations=2500\r\n"
              "Fixing=0\r\n");
}

TEST_F(StudyFileTest, SavedStudyLoadsBackWhole) {
    TStudyInput saved = SampleStudy();
    saved.Formulas[fiTheta] = Cp1251("0.04 * (4 *z * z * P + 2 * P * P) + 0.64 + Альфа");
    TSSList constants;
    AddConstant(constants, "A", 0.9);
    // With 15 fixed decimals this value would be saved as zero, so it must be written in a form
    // that keeps its digits.
    AddConstant(constants, Cp1251("Альфа"), 1e-20);
    AddConstant(constants, "A", -123456.5);  // duplicates are kept as they are
    SaveStudy(File, saved, constants);

    TStudyInput loaded = InitialStudy();
    TSSList back;
    // The list starts with a constant of its own: a load that appended instead of replacing would
    // end with four, not three.
    AddConstant(back, "old", 1);
    LoadStudy(File, loaded, back);
    EXPECT_EQ(loaded.Formulas, saved.Formulas);
    EXPECT_EQ(loaded.Steps, saved.Steps);
    EXPECT_EQ(loaded.Iterations, saved.Iterations);
    EXPECT_EQ(loaded.Fixing, saved.Fixing);
    EXPECT_FALSE(loaded.Optimal);
    ASSERT_EQ(back.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Constant(back, i).Name(), Constant(constants, i).Name());
        EXPECT_DOUBLE_EQ(Constant(back, i).Value, Constant(constants, i).Value);
    }
}

// The bound's switch is an extra key of [Modeling]: absent while the study never
// had it on, so such files stay byte for byte what they were.
TEST_F(StudyFileTest, OptimalSwitchIsAnExtraKeyOnlyOnceTurnedOn) {
    TSSList constants;
    TStudyInput study = SampleStudy();
    SaveStudy(File, study, constants);
    // Kept as the base for both comparisons below: the switch may add one line at the end and must
    // change nothing else.
    const std::string without = ReadFile();
    EXPECT_EQ(without.find("Optimal"), std::string::npos);

    study.Optimal = true;
    SaveStudy(File, study, constants);
    EXPECT_EQ(ReadFile(), without + "Optimal=1\r\n");
    TStudyInput loaded = InitialStudy();
    LoadStudy(File, loaded, constants);
    EXPECT_TRUE(loaded.Optimal);

    // Once the key is in the file, turning the switch off has to write 0. Leaving the line alone
    // would bring the switch back on at the next load.
    study.Optimal = false;
    SaveStudy(File, study, constants);
    EXPECT_EQ(ReadFile(), without + "Optimal=0\r\n");
    // The study loaded here still has the switch on from the load before, so false must come from
    // the file.
    LoadStudy(File, loaded, constants);
    EXPECT_FALSE(loaded.Optimal);
}

TEST_F(StudyFileTest, ShorterConstantListLeavesLeftoversThatLoadingIgnores) {
    TSSList five, two;
    for (int i = 0; i < 5; ++i) AddConstant(five, "C" + std::to_string(i), i);
    AddConstant(two, "P", 1.5);
    AddConstant(two, "Q", 2.5);
    SaveStudy(File, SampleStudy(), five);
    // The second save sets Consts to 2 and rewrites the first two pairs where they stand; the
    // pairs numbered 2 to 4 stay behind.
    SaveStudy(File, SampleStudy(), two);

    const std::string text = ReadFile();
    for (const char* leftover : {"Name2=C2", "Value2=2.0", "Name4=C4", "Value4=4.0"})
        EXPECT_NE(text.find(leftover), std::string::npos) << leftover;
    EXPECT_NE(text.find("Name0=P\r\nValue0=1.500000000000000\r\nName1=Q"), std::string::npos) << "kept their lines";

    TStudyInput study;
    TSSList loaded;
    LoadStudy(File, study, loaded);
    // The count in Consts decides how many constants are read, not the Name keys that happen to be
    // present.
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(Constant(loaded, 1).Name(), "Q");
}

TEST_F(StudyFileTest, MissingKeysTakeTheDefaults) {
    // Section and key names are matched without regard to case, and plain LF line ends are
    // accepted. Steps=50 stands in a foreign section, so it must not be taken for the study's own.
    WriteFile("[system]\nconsts=3\nname0=K\nvalue0=0.5\n[Foreign]\nSteps=50\n");
    TStudyInput study = SampleStudy();
    TSSList constants;
    LoadStudy(File, study, constants);
    // Missing formulas become empty texts: neither the sample's formulas nor those of the initial
    // study remain.
    EXPECT_EQ(study.Formulas, (std::array<std::string, fiCount>{}));
    EXPECT_EQ(study.Steps, 9);
    EXPECT_EQ(study.Iterations, 1000);
    EXPECT_TRUE(study.Fixing);
    ASSERT_EQ(constants.Count(), 3);
    // A constant without a name is called Name and its index, and one without a value is 0, so the
    // list still has the announced length.
    const std::pair<const char*, double> expected[] = {{"K", 0.5}, {"Name1", 0}, {"Name2", 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Constant(constants, i).Name(), expected[i].first);
        EXPECT_EQ(Constant(constants, i).Value, expected[i].second);
    }
}

TEST_F(StudyFileTest, IntegerAndValueForms) {
    // Integers may be decimal or hexadecimal, with 0x or $: $1F is 31. A text that is not an
    // integer gives the default, 9 steps or fixing on, and any other nonzero number also turns
    // fixing on. Steps of 500 and -3 come through as written, because the load does not clamp;
    // that is left to KeepCountsInRange.
    struct TCase {
        const char* Steps;
        int ExpectedSteps;
        const char* Fixing;
        bool ExpectedFixing;
        const char* Value;
        double ExpectedValue;
    } cases[] = {
        // clang-format off
        {"0x10", 16, "0", false, "1.5e2", 150},
        {"$1F", 31, "2", true, "0,25", 0},     // the separator is "."
        {"12abc", 9, "x", true, "1.2.3", 12},  // not an integer: the default
        {" -3", -3, "0x0", false, "-0.125", -0.125},
        {"", 9, "", true, "", 0},
        {"500", 500, "-1", true, "abc", 0},
        // clang-format on
    };
    for (const TCase& c : cases) {
        WriteFile(std::string("[System]\r\nSteps=") + c.Steps + "\r\nConsts=1\r\nValue0=" + c.Value +
                  "\r\n[Modeling]\r\nFixing=" + c.Fixing + "\r\n");
        TStudyInput study;
        TSSList constants;
        LoadStudy(File, study, constants);
        EXPECT_EQ(study.Steps, c.ExpectedSteps) << c.Steps;
        EXPECT_EQ(study.Fixing, c.ExpectedFixing) << c.Fixing;
        EXPECT_EQ(Constant(constants, 0).Value, c.ExpectedValue) << c.Value;
    }
}

TEST_F(StudyFileTest, LongTextsAreCut) {
    // Overlong texts are cut without an error: a formula to 2047 bytes, a constant's name to 255.
    WriteFile("[System]\nObject=" + std::string(5000, 'X') + "\nConsts=1\nName0=" + std::string(300, 'n') + "\n");
    TStudyInput study;
    TSSList constants;
    LoadStudy(File, study, constants);
    EXPECT_EQ(study.Formulas[fiObject].size(), 2047u);
    EXPECT_EQ(Constant(constants, 0).Name().size(), 255u);
}

// Every key is looked up by name, not by a walk through the file: a big file
// announcing many constants loads, and saves back, without a wait.
TEST_F(StudyFileTest, ManyConstantsInABigFile) {
    // Ten megabytes of filler come before the study. The text grows with each line, so its size
    // gives every filler key a different name.
    std::string text = "[Foreign]\n";
    while (text.size() < 10 * 1024 * 1024) text += "Key" + std::to_string(text.size()) + "=filler\n";
    const int count = 50000;
    text += "[System]\nConsts=" + std::to_string(count) + "\n";
    // Only even indices get a name, so half of the lookups find nothing, the costly case for a
    // search through the whole file. Constant 49998 is read from the file and 49999 falls back to
    // its default name.
    for (int i = 0; i < count; i += 2) text += "Name" + std::to_string(i) + "=C" + std::to_string(i) + "\n";
    WriteFile(text);

    TStudyInput study;
    TSSList constants;
    LoadStudy(File, study, constants);
    ASSERT_EQ(constants.Count(), count);
    EXPECT_EQ(Constant(constants, count - 2).Name(), "C" + std::to_string(count - 2));
    EXPECT_EQ(Constant(constants, count - 1).Name(), "Name" + std::to_string(count - 1));

    // The save writes a name and a value for every constant, so the second load finds the odd ones
    // in the file as well.
    SaveStudy(File, study, constants);
    TSSList back;
    LoadStudy(File, study, back);
    ASSERT_EQ(back.Count(), count);
    EXPECT_EQ(Constant(back, count - 1).Name(), "Name" + std::to_string(count - 1));
}

// The normal limits are 2 to 100 steps and 10 to 30000 iterations; the lab limits share the lower
// ends but stop at 8 and 1000. The default study of 9 steps and 1000 iterations passes the first
// unchanged and loses one step under the second.
TEST_F(StudyFileTest, CountsAreKeptWithinTheSpinnersRanges) {
    struct TCase {
        int Steps, Iterations;
        TCountLimits Limits;
        int ExpectedSteps, ExpectedIterations;
    } cases[] = {
        {500, 40000, kNormalLimits, 100, 30000},
        {500, 40000, kLabLimits, 8, 1000},
        {1, 5, kNormalLimits, 2, 10},
        {-3, -7, kLabLimits, 2, 10},
        {9, 1000, kNormalLimits, 9, 1000},
        {9, 1000, kLabLimits, 8, 1000},
    };
    for (const TCase& c : cases) {
        TStudyInput study;
        study.Steps = c.Steps;
        study.Iterations = c.Iterations;
        KeepCountsInRange(study, c.Limits);
        EXPECT_EQ(study.Steps, c.ExpectedSteps) << c.Steps;
        EXPECT_EQ(study.Iterations, c.ExpectedIterations) << c.Iterations;
    }
}

TEST_F(StudyFileTest, MissingFileChangesNothing) {
    TStudyInput study = SampleStudy();
    TSSList constants;
    AddConstant(constants, "keep", 1);
    // The failure must come before the study or the list is touched, so a failed opening leaves
    // the current study as it was.
    EXPECT_THROW(LoadStudy(Folder / "нет.sfd", study, constants), EInOutError);
    EXPECT_EQ(study.Formulas, SampleStudy().Formulas);
    EXPECT_EQ(constants.Count(), 1);
}

TEST_F(StudyFileTest, FileBehindALockedFolderGivesTheReason) {
    WriteFile("[System]\r\nObject=old\r\n");
    // Other users may pass through the root folder but not enter the one inside it, so the refusal
    // comes from the inner folder.
    fs::permissions(Root, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(Folder, fs::perms::owner_all);
    // Permission bits do not stop root, so the load is made without privileges. The status tells
    // the outcomes apart: 1 for the expected error, 0 for a load that went through, 3 for another
    // exception, 4 when the message could not be written out.
    const TUnprivilegedResult load = RunUnprivileged([&](int output) {
        TStudyInput study;
        TSSList constants;
        try {
            LoadStudy(File, study, constants);
        } catch (const EInOutError& e) {
            const std::string text = Cp1251ToUtf8(e.Message());
            return write(output, text.data(), text.size()) < 0 ? 4 : 1;
        } catch (...) {
            return 3;
        }
        return 0;
    });
    ASSERT_EQ(load.Status, 1) << "the load must fail with EInOutError";
    EXPECT_EQ(load.Text, "Не удалось прочитать файл «" + File.string() + "»: нет доступа.");
}

TEST_F(StudyFileTest, FailureDuringLoadKeepsWhatWasRead) {
    // The value 1e999 is beyond the largest double, about 1.8e308, so the load stops at the second
    // constant, with [Structure] still to come.
    WriteFile(
        "[System]\nObject=read\nSteps=5\nConsts=3\nName0=first\nValue0=1\nValue1=1e999\n[Structure]\nTau=unread\n");
    TStudyInput study = SampleStudy();
    TSSList constants;
    AddConstant(constants, "old", 1);
    try {
        LoadStudy(File, study, constants);
        ADD_FAILURE() << "loaded";
    } catch (const EOverflow& e) {
        EXPECT_EQ(Cp1251ToUtf8(e.Message()),
                  "Файл «" + File.string() + "», [System] Value1=1e999: Вещественное переполнение.");
    }
    // The load stores each value as it goes and rolls nothing back: the object and the steps are
    // new, the old constant has given way to the first one read, and Tau still holds the sample's
    // formula.
    EXPECT_EQ(study.Formulas[fiObject], "read");
    EXPECT_EQ(study.Steps, 5);
    ASSERT_EQ(constants.Count(), 1);
    EXPECT_EQ(Constant(constants, 0).Name(), "first");
    EXPECT_EQ(study.Formulas[fiTau], SampleStudy().Formulas[fiTau]);
}

TEST_F(StudyFileTest, AbsurdConstantsCountIsAnError) {
    // The number still fits a 32-bit int, so it is not replaced by the default as unreadable text
    // would be; it reaches the check against 100000.
    WriteFile("[System]\nConsts=2000000000\n");
    TStudyInput study;
    TSSList constants;
    try {
        LoadStudy(File, study, constants);
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(
            Cp1251ToUtf8(e.Message()),
            "Файл «" + File.string() + "», [System] Consts=2000000000: число констант больше допустимого (100000).");
    }
    // The count is refused before any constant is made, so the list stays empty.
    EXPECT_EQ(constants.Count(), 0);
}

TEST_F(StudyFileTest, ReadOnlyFolderGivesAClearErrorAndKeepsTheOldFile) {
    const std::string old = "[System]\r\nObject=old\r\n";
    WriteFile(old);
    fs::permissions(Root, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // Others may list and enter the folder but not create or replace anything in it. The file
    // itself stays readable to them, so the save fails on writing and not on reading the old
    // content.
    fs::permissions(Folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // Status 0 means that the save went through, 1 that it raised the expected error, and 4 that
    // its message could not be passed on.
    const TUnprivilegedResult save = RunUnprivileged([&](int output) {
        try {
            TSSList none;
            SaveStudy(File, InitialStudy(), none);
        } catch (const EWriteError& e) {
            const std::string text = Cp1251ToUtf8(e.Message());
            return write(output, text.data(), text.size()) < 0 ? 4 : 1;
        }
        return 0;
    });
    ASSERT_EQ(save.Status, 1) << "the save must fail with EWriteError";
    EXPECT_EQ(save.Text, "Не удалось сохранить файл «" + File.string() + "»: нет доступа.");
    // A refused save must leave the old file whole, not cut short or emptied.
    EXPECT_EQ(ReadFile(), old);
}

// A byte-order mark before the first section and lines ended by CR alone read
// as the plain file does; a save over such a file keeps its mark and its line
// ends, so the file stays as its editor wrote it.
TEST_F(StudyFileTest, ByteOrderMarkAndCrOnlyLinesReadAndStay) {
    TSSList constants;
    AddConstant(constants, "A", 0.5);
    SaveStudy(File, SampleStudy(), constants);
    const std::string crlf = ReadFile();
    std::string crOnly;
    // Dropping every LF from the CR LF pairs leaves lines ended by CR alone.
    for (char c : crlf)
        if (c != '\n') crOnly += c;
    // The UTF-8 byte-order mark. Taken as part of the first line, it would hide the [System]
    // heading.
    const std::string mark = "\xEF\xBB\xBF";
    for (const std::string& bytes : {mark + crlf, crOnly, mark + crOnly}) {
        WriteFile(bytes);
        TStudyInput study;
        TSSList loaded;
        // True means that at least one of the study's sections was found.
        EXPECT_TRUE(LoadStudy(File, study, loaded));
        EXPECT_EQ(study.Formulas, SampleStudy().Formulas);
        EXPECT_EQ(study.Steps, 17);
        EXPECT_EQ(study.Iterations, 2500);
        ASSERT_EQ(loaded.Count(), 1);
        EXPECT_EQ(Constant(loaded, 0).Value, 0.5);
        SaveStudy(File, study, loaded);
        // Saving what was just loaded must give back the same bytes, so line ends follow the file,
        // not a fixed CR LF.
        EXPECT_EQ(ReadFile(), bytes) << "saved again unchanged";
    }
}

// A file with none of the three sections holds no study: it loads as the
// defaults and says so; any one of the sections makes it a study.
TEST_F(StudyFileTest, FileWithoutTheSectionsHoldsNoStudy) {
    // Keys outside a section do not count, nor does a key called System or a heading that merely
    // begins with that name. A heading may be in any case, have blanks inside and around the
    // brackets, follow a mark or a comment, and end in a lone CR.
    const struct {
        const char* Text;
        bool Study;
    } cases[] = {
        {"", false},
        {"Object=X\nSteps=4\n", false},
        {"[Notes]\nSystem=1\n[Systems]\n", false},
        {"\xEF\xBB\xBF[System]\n", true},
        {"; comment\n  [ structure ]  \n", true},
        {"[MODELING]\r", true},
    };
    for (const auto& c : cases) {
        WriteFile(c.Text);
        TStudyInput study = SampleStudy();
        TSSList constants;
        EXPECT_EQ(LoadStudy(File, study, constants), c.Study) << c.Text;
        // The sample's 17 steps give way to the default 9 even when the answer is false. Steps=4
        // in the second text is not read, since it stands before any section.
        EXPECT_EQ(study.Steps, 9) << c.Text;
    }
    EXPECT_EQ(Cp1251ToUtf8(NoStudyMessage(File)),
              "В файле «" + File.string() +
                  "» нет исследования: в нём нет ни одного из разделов [System], [Structure], [Modeling].");
}

}  // namespace
