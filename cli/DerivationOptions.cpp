// --derive METHOD prints the structural functions derived from the study's
// system as the lines of its [Structure] section; --structure METHOD runs the
// study with them in place of its own.

#include <iostream>

#include "app/study/StudyFile.h"
#include "cli/Commands.h"
#include "cli/RequestedStudy.h"
#include "cli/StandardOutput.h"
#include "platform/Cp1251.h"

namespace {

TDerivation DerivationOption(const std::string& option, const std::string& value) {
    const std::optional<TDerivation> derivation = DerivationFromName(value);
    if (!derivation)
        throw TUsageError(option + " ждёт linear, unscented, gauss-hermite или gauss-hermite:M (M от " +
                          std::to_string(kMinHermiteNodes) + " до " + std::to_string(kMaxHermiteNodes) + "), а не «" +
                          value + "»");
    return *derivation;
}

const bool kDeriveRegistered = RegisterBatchOption(
    {"--derive", "METHOD", "вывести tau, theta, h, F, G из системы: linear, unscented, gauss-hermite[:M]",
     TBatchMode::bmDerive, 80, [](TBatchRequest& request, const std::string& value) {
         request.Derivation = DerivationOption("--derive", value);
         request.Mode = TBatchMode::bmDerive;
     }});

const bool kStructureRegistered =
    RegisterBatchOption({"--structure", "METHOD", "считать с выведенными из системы структурными функциями",
                         TBatchMode::bmRun, 36, [](TBatchRequest& request, const std::string& value) {
                             request.Derivation = DerivationOption("--structure", value);
                         }});

}  // namespace

int RunDeriveCommand(const TBatchRequest& request) {
    TSSList constants;
    const TStudyInput study = RequestedStudy(request, constants);
    // Saved in a study file, so no longer than a study file keeps.
    const TDerivedStructure derived = DeriveStructure(study, constants, *request.Derivation, true);
    if (!derived.Refusal.empty()) {
        std::cerr << Cp1251ToUtf8(derived.Refusal) << '\n';
        return esFailed;
    }
    // The study file's own encoding: the texts go out as they are.
    for (int index = fiTau; index <= fiG; ++index)
        std::cout << FormulaKey(index) << '=' << derived.Formulas[index - fiTau] << '\n';
    FlushStandardOutput();
    return esDone;
}
