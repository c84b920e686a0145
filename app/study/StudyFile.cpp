/*
 * Stores a study and its constants in an ini file with the sections System, Structure and
 * Modeling, and reads them back. SaveStudy and LoadStudy find the formulas through one table of
 * sections and keys, and number the constants with the same key functions. Entries outside the
 * basic set go through WriteStudyExtras and ReadStudyExtras. LoadStudy does not limit the step and
 * iteration counts itself; KeepCountsInRange does that as a separate call.
 */
#include "app/study/StudyFile.h"

#include "app/study/StudyFileEntry.h"
#include "app/study/StudyFileExtras.h"

#include <algorithm>
#include <cstdint>

#include "core/Matrix.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace {

const std::string kSystem = "System", kStructure = "Structure", kModeling = "Modeling";

// The keys of the formulas in TFormulaIndex order, with their sections.
struct TFormulaKey {
    // Bound to one of the three section strings above, not a copy, so those must live as long as
    // the table.
    const std::string& Section;
    const char* Key;
};
// A row's position is its formula index, so moving a row would load and save formulas under the
// wrong key.
const TFormulaKey kFormulaKeys[fiCount] = {
    {kSystem, "Object"}, {kSystem, "Measure"}, {kStructure, "Tau"}, {kStructure, "Theta"},
    {kStructure, "H"},   {kStructure, "F"},    {kStructure, "G"},
};

}  // namespace

const char* FormulaKey(int index) { return kFormulaKeys[index].Key; }

namespace {

// More constants than this cannot come from a real study; a count beyond it
// would only make the loader build millions of default constants.
constexpr int32_t kMaxConstants = 100000;

// A value beyond the double range names its file and key.
double ReadReal(const TIniFile& ini, const std::string& section, const std::string& key) {
    try {
        // A missing key reads as 0. Only an overflow is reworded here; other conversion errors
        // pass through unchanged.
        return TextToReal(ini.ReadString(section, key, "0"));
    } catch (const EOverflow& e) {
        throw EOverflow(EntryPlace(ini, section, key) + e.Message());
    }
}

std::string NameKey(int i) { return "Name" + std::to_string(i); }
std::string ValueKey(int i) { return "Value" + std::to_string(i); }

int32_t ReadInteger(const TIniFile& ini, const std::string& section, const std::string& key, int32_t defaultValue) {
    int32_t value = 0;
    // Text that does not convert gives the default silently, unlike ReadReal, which lets the error
    // through.
    return TextToInteger(ini.ReadString(section, key, {}), value) ? value : defaultValue;
}

void ReadFormula(const TIniFile& ini, TStudyInput& study, int index) {
    study.Formulas[index] = ini.ReadString(kFormulaKeys[index].Section, kFormulaKeys[index].Key, {});
}

void WriteFormula(TIniFile& ini, const TStudyInput& study, int index) {
    ini.WriteString(kFormulaKeys[index].Section, kFormulaKeys[index].Key, study.Formulas[index]);
}

const TScalar& ConstantAt(const TSSList& constants, int i) {
    const auto* scalar = dynamic_cast<const TScalar*>(constants.Items(i));
    if (!scalar)
        throw EConvertError(Cp1251("Элемент списка констант ") + std::to_string(i) + Cp1251(" не является скаляром."));
    return *scalar;
}

}  // namespace

std::string EntryPlace(const TIniFile& ini, const std::string& section, const std::string& key) {
    std::string value = ini.ReadString(section, key, {});
    // Cuts a long value to keep the message readable. Code page 1251 uses one byte per character,
    // so the cut cannot split one.
    if (value.size() > 40) value = value.substr(0, 40) + "...";
    // Ends in a colon and a space because callers append the reason, as in "[System] Value3=1e999:
    // " followed by the message.
    return Cp1251("Файл «") + Utf8ToCp1251(ini.FileName().string()) + Cp1251("», [") + section + "] " + key + "=" +
           value + ": ";
}

void SaveStudy(const std::filesystem::path& file, const TStudyInput& study, const TSSList& constants) {
    TIniFile ini(file);
    WriteFormula(ini, study, fiObject);
    WriteFormula(ini, study, fiMeasure);
    ini.WriteString(kSystem, "Steps", std::to_string(study.Steps));
    // This count decides how many pairs LoadStudy reads. With 3 constants it reads Name0 to Name2,
    // and a higher pair still in the file is ignored.
    ini.WriteString(kSystem, "Consts", std::to_string(constants.Count()));
    for (int i = 0; i < constants.Count(); ++i) {
        const TScalar& constant = ConstantAt(constants, i);
        ini.WriteString(kSystem, NameKey(i), constant.Name());
        ini.WriteString(kSystem, ValueKey(i), RealToText(constant.Value));
    }
    for (int index = fiTau; index <= fiG; ++index) WriteFormula(ini, study, index);
    ini.WriteString(kModeling, "Iterations", std::to_string(study.Iterations));
    ini.WriteString(kModeling, "Fixing", study.Fixing ? "1" : "0");
    // Written when on, or to turn off what the file says: a study that never had
    // the bound stays the file it always was.
    const std::string absent = "-";
    if (study.Optimal || ini.ReadString(kModeling, "Optimal", absent) != absent)
        ini.WriteString(kModeling, "Optimal", study.Optimal ? "1" : "0");
    WriteStudyExtras(ini, study);
    ini.UpdateFile();
}

std::string NoStudyMessage(const std::filesystem::path& file) {
    return Cp1251("В файле «") + Utf8ToCp1251(file.string()) +
           Cp1251("» нет исследования: в нём нет ни одного из разделов [") + kSystem + "], [" + kStructure + "], [" +
           kModeling + "].";
}

bool LoadStudy(const std::filesystem::path& file, TStudyInput& study, TSSList& constants) {
    // A path that cannot even be looked at is left to the reader, which names the reason.
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        throw EInOutError(Cp1251("Файл «") + Utf8ToCp1251(file.string()) + Cp1251("» не найден."));
    const TIniFile ini(file);

    ReadFormula(ini, study, fiObject);
    ReadFormula(ini, study, fiMeasure);
    study.Steps = ReadInteger(ini, kSystem, "Steps", 9);

    // From here on a failure leaves the list emptied or partly filled and the study partly
    // overwritten, so a caller that must keep its old data should load into fresh objects.
    constants.Clear();
    const int32_t count = ReadInteger(ini, kSystem, "Consts", 0);
    if (count > kMaxConstants)
        throw EReadError(EntryPlace(ini, kSystem, "Consts") + Cp1251("число констант больше допустимого (") +
                         std::to_string(kMaxConstants) + ").");
    // A negative count passes the check above and simply gives no constants.
    for (int i = 0; i < count; ++i) {
        // Read before the scalar is created, so a value that throws leaves no allocated object
        // behind. A missing name falls back to its key, such as "Name3".
        const double value = ReadReal(ini, kSystem, ValueKey(i));
        constants.Add(new TScalar(ini.ReadString(kSystem, NameKey(i), NameKey(i)), value));
    }

    for (int index = fiTau; index <= fiG; ++index) ReadFormula(ini, study, index);
    study.Iterations = ReadInteger(ini, kModeling, "Iterations", 1000);
    study.Fixing = ReadInteger(ini, kModeling, "Fixing", 1) != 0;
    study.Optimal = ReadInteger(ini, kModeling, "Optimal", 0) != 0;
    ReadStudyExtras(ini, study);
    // With none of the sections present the result is false, but by then the study already holds
    // empty formulas and default counts, and the constants are gone.
    return ini.HasSection(kSystem) || ini.HasSection(kStructure) || ini.HasSection(kModeling);
}

void KeepCountsInRange(TStudyInput& study, const TCountLimits& limits) {
    // std::clamp requires each minimum to be no greater than its maximum, so the caller must pass
    // ordered limits.
    study.Steps = std::clamp(study.Steps, limits.StepsMin, limits.StepsMax);
    study.Iterations = std::clamp(study.Iterations, limits.IterationsMin, limits.IterationsMax);
    // An absent count stays absent, since that means as many realizations as Iterations.
    if (study.ValidationIterations)
        study.ValidationIterations =
            std::clamp(*study.ValidationIterations, limits.IterationsMin, limits.IterationsMax);
}
