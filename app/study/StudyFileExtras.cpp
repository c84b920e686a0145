/*
 * Reads and writes the three optional entries of the Modeling section. Reading assigns all three
 * fields, so nothing of a study loaded earlier lingers; writing only hands entries to the ini
 * object and leaves UpdateFile to the caller.
 */
#include "app/study/StudyFileExtras.h"

#include "app/study/RunSeed.h"
#include "core/NumberText.h"
#include "platform/IniFile.h"

namespace {

const std::string kModeling = "Modeling";
const char* const kSeed = "Seed";
const char* const kValidation = "Validation";
const char* const kValidationIterations = "ValidationIterations";

// No value can hold a line break, so this default means the key is missing.
const std::string kMissing = "\n";

// Returns nothing for a missing key or a text that is no integer, which lets ValidationIterations
// tell "not given" from a written 0.
std::optional<int32_t> ReadInteger(const TIniFile& ini, const char* key) {
    int32_t value = 0;
    if (!TextToInteger(ini.ReadString(kModeling, key, kMissing), value)) return std::nullopt;
    return value;
}

}  // namespace

void ReadStudyExtras(const TIniFile& ini, TStudyInput& study) {
    study.Seed = SeedFromText(ini.ReadString(kModeling, kSeed, {}));
    // Any nonzero number switches the sample on; a missing or unreadable one leaves it off.
    study.Validation = ReadInteger(ini, kValidation).value_or(0) != 0;
    study.ValidationIterations = ReadInteger(ini, kValidationIterations);
}

void WriteStudyExtras(TIniFile& ini, const TStudyInput& study) {
    if (study.Seed) ini.WriteString(kModeling, kSeed, std::to_string(*study.Seed));
    if (study.Validation || ini.ReadString(kModeling, kValidation, kMissing) != kMissing)
        ini.WriteString(kModeling, kValidation, study.Validation ? "1" : "0");
    if (study.ValidationIterations)
        ini.WriteString(kModeling, kValidationIterations, std::to_string(*study.ValidationIterations));
}
