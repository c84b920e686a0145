#include "app/study/StudyFileExtras.h"

#include "app/study/RunSeed.h"
#include "app/study/StudyFileEntry.h"
#include "core/NumberText.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace {

const std::string kModeling = "Modeling";
const char* const kSeed = "Seed";
const char* const kValidation = "Validation";
const char* const kValidationIterations = "ValidationIterations";
const char* const kReferences = "References";
const char* const kParticles = "Particles";
const char* const kEngine = "Engine";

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
    // A seed that does not read would run the study from another start than the file asks.
    const std::string seed = ini.ReadString(kModeling, kSeed, {});
    study.Seed = SeedFromText(seed);
    if (!seed.empty() && !study.Seed) throw EReadError(EntryPlace(ini, kModeling, kSeed) + SeedWarning());
    study.Validation = ReadInteger(ini, kValidation).value_or(0) != 0;
    study.ValidationIterations = ReadInteger(ini, kValidationIterations);
    study.References = ReadInteger(ini, kReferences).value_or(0) != 0;
    const std::optional<int32_t> particles = ReadInteger(ini, kParticles);
    study.Particles =
        particles && *particles >= kMinParticles && *particles <= kMaxParticles ? *particles : kDefaultParticles;
    // An engine this reader does not know runs the exact one: the engines differ only in the last digits.
    study.Engine = FormulaEngineNamed(ini.ReadString(kModeling, kEngine, kMissing)).value_or(feX87);
}

void WriteStudyExtras(TIniFile& ini, const TStudyInput& study) {
    if (study.Seed) ini.WriteString(kModeling, kSeed, std::to_string(*study.Seed));
    if (study.Validation || ini.ReadString(kModeling, kValidation, kMissing) != kMissing)
        ini.WriteString(kModeling, kValidation, study.Validation ? "1" : "0");
    if (study.ValidationIterations)
        ini.WriteString(kModeling, kValidationIterations, std::to_string(*study.ValidationIterations));
    if (study.References || ini.ReadString(kModeling, kReferences, kMissing) != kMissing)
        ini.WriteString(kModeling, kReferences, study.References ? "1" : "0");
    if (study.Particles != kDefaultParticles || ini.ReadString(kModeling, kParticles, kMissing) != kMissing)
        ini.WriteString(kModeling, kParticles, std::to_string(study.Particles));
    if (study.Engine != feX87 || ini.ReadString(kModeling, kEngine, kMissing) != kMissing)
        ini.WriteString(kModeling, kEngine, FormulaEngineName(study.Engine));
}
