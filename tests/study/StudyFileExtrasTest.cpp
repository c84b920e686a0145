// The seed and the validation sample in a study file: extra keys of
// "[Modeling]", written only when the options are used.
#include <gtest/gtest.h>

#include <fstream>

#include "app/study/StudyFile.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "tests/support/FileText.h"
#include "tests/support/ScratchFolder.h"

namespace {

class StudyFileExtrasTest : public ::testing::Test {
protected:
    TStudyInput Load() {
        TStudyInput study = InitialStudy();
        study.Seed = 99;
        study.Validation = true;
        study.ValidationIterations = 99;
        study.Engine = feVector;
        TSSList constants;
        LoadStudy(File, study, constants);
        return study;
    }

    TScratchFolder Scratch;
    const std::filesystem::path File = Scratch.Path() / "study.sfd";
};

TEST_F(StudyFileExtrasTest, OptionsGoBackAndForthAndOffSticks) {
    TStudyInput study = InitialStudy();
    // The largest 32-bit unsigned number, 2^32 - 1: reading it through a signed int would lose it.
    study.Seed = 4294967295u;
    study.Validation = true;
    study.ValidationIterations = 250;
    TSSList constants;
    SaveStudy(File, study, constants);
    // The extra keys follow Fixing directly, in this order.
    EXPECT_NE(ReadAll(File).find("Fixing=1\r\nSeed=4294967295\r\nValidation=1\r\nValidationIterations=250\r\n"),
              std::string::npos)
        << ReadAll(File);
    TStudyInput loaded = Load();
    EXPECT_EQ(loaded.Seed, 4294967295u);
    EXPECT_TRUE(loaded.Validation);
    EXPECT_EQ(loaded.ValidationIterations, 250);

    // Switched off, the sample stays off; a seed the window does not hold stays in the file.
    study.Validation = false;
    study.Seed.reset();
    study.ValidationIterations.reset();
    // This save goes over the existing file. An unset seed or count writes nothing and removes
    // nothing, so the old lines are read back, while Validation is rewritten as off.
    SaveStudy(File, study, constants);
    loaded = Load();
    EXPECT_FALSE(loaded.Validation);
    EXPECT_EQ(loaded.Seed, 4294967295u);
    EXPECT_EQ(loaded.ValidationIterations, 250);
}

TEST_F(StudyFileExtrasTest, MissingOrUnreadableValuesLeaveTheOptionsUnset) {
    for (const char* modeling : {"", "Validation=x\nValidationIterations=1.5\n", "Seed=\n"}) {
        std::ofstream(File, std::ios::binary | std::ios::trunc) << "[Modeling]\nIterations=500\n" << modeling;
        const TStudyInput loaded = Load();
        EXPECT_EQ(loaded.Seed, std::nullopt) << modeling;
        EXPECT_FALSE(loaded.Validation) << modeling;
        EXPECT_EQ(loaded.ValidationIterations, std::nullopt) << modeling;
    }
}

// The reference filters' switch and particle count; a count the field would
// refuse, or none, is the default, and switching off sticks.
TEST_F(StudyFileExtrasTest, ReferenceFiltersGoBackAndForth) {
    TStudyInput study = InitialStudy();
    study.References = true;
    study.Particles = 2500;
    TSSList constants;
    SaveStudy(File, study, constants);
    EXPECT_NE(ReadAll(File).find("References=1\r\nParticles=2500\r\n"), std::string::npos) << ReadAll(File);
    TStudyInput loaded = Load();
    EXPECT_TRUE(loaded.References);
    EXPECT_EQ(loaded.Particles, 2500);

    study.References = false;
    study.Particles = kDefaultParticles;
    SaveStudy(File, study, constants);
    EXPECT_NE(ReadAll(File).find("References=0\r\nParticles=1000\r\n"), std::string::npos) << ReadAll(File);
    EXPECT_FALSE(Load().References);

    for (const char* modeling : {"", "References=x\nParticles=99\n", "Particles=100001\n", "Particles=1e3\n"}) {
        std::ofstream(File, std::ios::binary | std::ios::trunc) << "[Modeling]\nIterations=500\n" << modeling;
        loaded = Load();
        EXPECT_FALSE(loaded.References) << modeling;
        EXPECT_EQ(loaded.Particles, kDefaultParticles) << modeling;
    }
}

// The engine: written only when it is the vector engine or the file has the
// key; a missing key or a name this reader does not know is the exact engine.
TEST_F(StudyFileExtrasTest, EngineGoesBackAndForthAndOffSticks) {
    TStudyInput study = InitialStudy();
    TSSList constants;
    SaveStudy(File, study, constants);
    EXPECT_EQ(ReadAll(File).find("Engine"), std::string::npos) << ReadAll(File);
    study.Engine = feVector;
    SaveStudy(File, study, constants);
    EXPECT_NE(ReadAll(File).find("\r\nEngine=vector\r\n"), std::string::npos) << ReadAll(File);
    EXPECT_EQ(Load().Engine, feVector);
    study.Engine = feX87;
    SaveStudy(File, study, constants);
    EXPECT_NE(ReadAll(File).find("\r\nEngine=x87\r\n"), std::string::npos) << ReadAll(File);

    for (const char* modeling : {"", "Engine=x87\n", "Engine=\n", "Engine=Vector\n", "Engine=avx512\n"}) {
        std::ofstream(File, std::ios::binary | std::ios::trunc) << "[Modeling]\nIterations=500\n" << modeling;
        EXPECT_EQ(Load().Engine, feX87) << modeling;
    }
    std::ofstream(File, std::ios::binary | std::ios::trunc) << "[Modeling]\nIterations=500\nEngine=vector\n";
    EXPECT_EQ(Load().Engine, feVector);
}

// A seed that is no seed would run the study from another start than its file
// asks: the study is refused, the key named as for any bad entry.
TEST_F(StudyFileExtrasTest, SeedThatIsNoSeedIsRefusedNamingTheKey) {
    for (const char* seed : {"-1", "4294967296", "12a", "0x10", "5;x", "+5", "1e3"}) {
        std::ofstream(File, std::ios::binary | std::ios::trunc) << "[Modeling]\nIterations=500\nSeed=" << seed << "\n";
        try {
            Load();
            ADD_FAILURE() << seed << " was taken";
        } catch (const EReadError& e) {
            EXPECT_EQ(Cp1251ToUtf8(e.Message()), "Файл «" + File.string() + "», [Modeling] Seed=" + seed +
                                                     ": Целочисленное поле [зерно датчика]\n"
                                                     "должно принадлежать множеству [0,4294967295].");
        }
    }
}

TEST_F(StudyFileExtrasTest, ValidationCountIsKeptWithinTheSpinnersRange) {
    // Each row gives the number in the file, then what the normal and the lab limits make of it: 5
    // is raised to 10 by both, and 2000 passes the normal limit but is cut to 1000 in the lab.
    for (const auto& [written, normal, lab] : {std::tuple{5, 10, 10}, {99999, 30000, 1000}, {2000, 2000, 1000}}) {
        std::ofstream(File, std::ios::binary | std::ios::trunc)
            << "[Modeling]\nValidation=1\nValidationIterations=" << written << "\n";
        TStudyInput loaded = Load();
        // Copied before either clamping, so both limits start from the number in the file.
        TStudyInput inLab = loaded;
        KeepCountsInRange(loaded, kNormalLimits);
        KeepCountsInRange(inLab, kLabLimits);
        EXPECT_EQ(loaded.ValidationIterations, normal);
        EXPECT_EQ(inLab.ValidationIterations, lab);
    }
}

}  // namespace
