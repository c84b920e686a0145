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
        // The univariate growth model of the filtering literature, x(k+1) =
        // 0.5 x + 25 x / (1 + x^2) + 8 cos(1.2 k) + sqrt(10) V, y = x^2 / 20 + W,
        // with the structural functions of the extended Kalman filter.
        {"growth-model.sfd",
         Sized(Formulas({"0.5 * X + 25 * X / (1 + X * X) + 8 * cos(1.2 * k) + 3.1622776601683795 * V", "X * X / 20 + W",
                         "0.5 * z + 25 * z / (1 + z * z) + 8 * cos(1.2 * k)",
                         "(0.5 + 25 * (1 - z * z) / ((1 + z * z) * (1 + z * z))) * (0.5 + 25 * (1 - z * z) / ((1 + z "
                         "* z) * (1 + z * z))) * P + 10",
                         "s * s / 20", "s * s / 100 * Q + 1", "s / 10"}),
               50, 5000),
         {}},
        // x(k+1) = (A + B sin(0.4 k)) x + 0.5 V, y = x + 0.5 W: a coefficient that
        // changes with the step; the structural functions are the exact moments,
        // so the AOF is the Kalman filter.
        {"time-varying-linear.sfd",
         Sized(Formulas({"(A + B * sin(0.4 * k)) * X + 0.5 * V", "X + 0.5 * W", "(A + B * sin(0.4 * k)) * z",
                         "(A + B * sin(0.4 * k)) * (A + B * sin(0.4 * k)) * P + 0.25", "s", "Q + 0.25", "1"}),
               30, 10000),
         {{"A", 0.8}, {"B", 0.3}}},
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
