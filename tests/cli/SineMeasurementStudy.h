#pragma once
// A small study file whose measurement is not affine in its noise (b = X +
// 0.25·sin(W)): what needs b = h + r·W is not available on it.

#include <filesystem>

#include "app/study/StudyFile.h"

inline std::filesystem::path SaveSineMeasurementStudy(const std::filesystem::path& folder) {
    const auto file = folder / "sine.sfd";
    TStudyInput study = InitialStudy();
    study.Formulas[fiMeasure] = "X + 0.25 * sin(W)";
    study.Steps = 5;
    study.Iterations = 200;
    SaveStudy(file, study, TSSList());
    return file;
}
