// tirlan-make-examples FOLDER: saves the example studies of Examples/ into
// FOLDER with the program's own study writer.

#include <iostream>

#include "app/study/StudyFile.h"
#include "core/Matrix.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

struct TExample {
    const char* FileName;
    TStudyInput Study;
    std::vector<std::pair<const char*, double>> Constants;
};

TStudyInput Sized(TStudyInput study, int steps, int iterations) {
    study.Steps = steps;
    study.Iterations = iterations;
    return study;
}

TStudyInput Formulas(std::array<const char*, fiCount> texts) {
    TStudyInput study;
    for (int i = 0; i < fiCount; ++i) study.Formulas[i] = Cp1251(texts[i]);
    return study;
}

std::vector<TExample> Examples() {
    return {
        // The window's initial study, larger but still stable.
        {"initial.sfd", Sized(InitialStudy(), 30, 5000), {}},
        // x(k+1) = 0.9 x + 0.5 V, y = x + 0.5 W: the structural functions are the
        // exact moments, so the AOF is the Kalman filter.
        {"linear-gaussian.sfd",
         Sized(Formulas({"0.9 * X + 0.5 * V", "X + 0.5 * W", "0.9 * z", "0.81 * P + 0.25", "s", "Q + 0.25", "1"}), 30,
               10000),
         {}},
        // x(k+1) = A sin x + B V, y = x + C W, with the Gaussian moments of sin.
        {"nonlinear-sine.sfd",
         Sized(Formulas({"A * sin(X) + B * V", "X + C * W", "A * sin(z) * exp(-P / 2)",
                         "A * A * (1 - cos(2 * z) * exp(-2 * P)) / 2 - A * A * sin(z) * sin(z) * exp(-P) + B * B", "s",
                         "Q + C * C", "1"}),
               40, 5000),
         {{"A", 2}, {"B", 0.5}, {"C", 0.3}}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "tirlan-make-examples FOLDER\n";
        return 2;
    }
    try {
        for (const TExample& example : Examples()) {
            TSSList constants;
            for (const auto& [name, value] : example.Constants) constants.Add(new TScalar(name, value));
            SaveStudy(std::filesystem::path(argv[1]) / example.FileName, example.Study, constants);
        }
    } catch (const Exception& e) {
        std::cerr << "tirlan-make-examples: " << Cp1251ToUtf8(e.Message()) << '\n';
        return 2;
    }
    return 0;
}
