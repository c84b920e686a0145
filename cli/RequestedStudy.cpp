#include "cli/RequestedStudy.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <tuple>

#include "app/study/StudyFile.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// Two outputs on standard output would mix their texts in one stream.
void RefuseSharedStandardOutput(const TBatchRequest& request) {
    int taking = 0;
    for (const auto& output : request.Outputs) taking += output->TakesStandardOutput();
    if (taking > 1 && request.EstimatesTarget == "-")
        throw TUsageError("--estimates и другой вывод не могут оба писать в стандартный вывод");
    if (taking > 1) throw TUsageError("--csv и --json не могут оба писать в стандартный вывод");
}

// Where an output's file is: the file itself once it exists, before that its
// folder and its name. Nothing for a device or a pipe, which each output writes
// into rather than replaces, and for a folder that is not there (the write fails).
std::optional<std::tuple<dev_t, ino_t, std::string>> OutputPlace(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return std::nullopt;
        return std::tuple{info.st_dev, info.st_ino, std::string()};
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::stat(folder.c_str(), &info) != 0) return std::nullopt;
    return std::tuple{info.st_dev, info.st_ino, file.filename().string()};
}

// Two outputs into one file would leave only the one written last.
void RefuseOneFileForTwoOutputs(const TBatchRequest& request) {
    std::vector<std::pair<std::filesystem::path, std::tuple<dev_t, ino_t, std::string>>> taken;
    for (const auto& output : request.Outputs) {
        const std::size_t others = taken.size();
        for (const std::filesystem::path& file : output->Files()) {
            const auto place = OutputPlace(file);
            if (!place) continue;
            for (std::size_t t = 0; t < others; ++t)
                if (taken[t].second == *place)
                    throw TUsageError(taken[t].first == file
                                          ? "«" + file.string() + "» назван двум выводам; каждому нужен свой файл"
                                          : "«" + taken[t].first.string() + "» и «" + file.string() +
                                                "» — один и тот же файл; каждому выводу нужен свой");
            taken.emplace_back(file, *place);
        }
    }
}

// An output over the study file would destroy the input it came from; the same
// file is recognised under any name (a link, another spelling of the path).
void RefuseOutputOverInput(const TBatchRequest& request) {
    for (const auto& [input, what] :
         {std::pair{request.StudyFile, "файл исследования"}, std::pair{request.ApplySeries, "файл измерений"}}) {
        if (!input) continue;
        for (const auto& output : request.Outputs)
            for (const std::filesystem::path& file : output->Files()) {
                std::error_code error;
                if (std::filesystem::equivalent(file, *input, error))
                    throw TUsageError("«" + file.string() + "» — это " + what +
                                      ", который читается; результаты в него не пишутся");
            }
    }
}

}  // namespace

TStudyInput RequestedStudy(const TBatchRequest& request, TSSList& constants) {
    RefuseSharedStandardOutput(request);
    RefuseOneFileForTwoOutputs(request);
    RefuseOutputOverInput(request);
    TStudyInput study = InitialStudy();
    if (request.StudyFile) {
        bool heldStudy = false;
        try {
            heldStudy = LoadStudy(*request.StudyFile, study, constants);
        } catch (const Exception& e) {
            throw TUsageError(Cp1251ToUtf8(e.Message()));
        }
        // Running the defaults would pass them off as the file's study.
        if (!heldStudy) throw TUsageError(Cp1251ToUtf8(NoStudyMessage(*request.StudyFile)));
        KeepCountsInRange(study, kNormalLimits);
    }
    if (request.Steps) study.Steps = *request.Steps;
    if (request.Iterations) study.Iterations = *request.Iterations;
    if (request.Fixing) study.Fixing = *request.Fixing;
    if (request.Seed) study.Seed = *request.Seed;
    if (request.Engine) study.Engine = *request.Engine;
    if (request.Validation) study.Validation = true;
    if (request.ValidationIterations) study.ValidationIterations = *request.ValidationIterations;
    // The bound is asked for by the study (saved with the window's check box on) or by --optimal.
    if (request.Optimal) study.Optimal = true;
    // --structure: the derived functions in place of the study's own; nothing is saved, so no length limit.
    if (request.Derivation && request.Mode == TBatchMode::bmRun) {
        const TDerivedStructure derived = DeriveStructure(study, constants, *request.Derivation, false);
        if (!derived.Refusal.empty()) throw Exception(derived.Refusal);
        for (int index = fiTau; index <= fiG; ++index) study.Formulas[index] = derived.Formulas[index - fiTau];
    }
    if (request.References) study.References = true;
    if (request.Particles) study.Particles = *request.Particles;
    if (request.Consistency) study.Consistency = true;
    return study;
}
