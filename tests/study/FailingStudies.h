#pragma once
// The studies whose run fails, each with the stage and the complete warning:
// the run's failure tests and the parallel run's tests share them.

#include "app/study/Study.h"

struct TFailureCase {
    const char* Name;
    TFormulaIndex Formula;
    const char* Text;
    int Steps;
    int Iterations;
    const char* Stage;    // UTF-8
    const char* Message;  // UTF-8, complete
};

// The initial study with one formula replaced.
inline const TFailureCase kFailingStudies[] = {
    TFailureCase{"ZeroF", fiF, "0", 8, 1000, "синтеза АОФ", "Деление на ноль на этапе синтеза АОФ"},
    TFailureCase{"ZeroG", fiG, "0", 8, 1000, "синтеза МАОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза МАОФ"},
    TFailureCase{"NoisePrediction", fiObject, "0.8 * V", 8, 1000, "синтеза ДУОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза ДУОФ"},
    TFailureCase{"ConstantMeasurement", fiMeasure, "1", 8, 1000, "синтеза ДУОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза ДУОФ"},
    TFailureCase{"Escaping", fiObject, "X * X + 2", 20, 1000, "моделирования работы системы",
                 "Вещественное переполнение на этапе моделирования работы системы"},
    // The initial study itself: one realization escapes at the largest size.
    TFailureCase{"InitialStudyAtTheLargestSize", fiObject, "0.2 * X * X + 0.8 * V", 100, 30000,
                 "моделирования работы системы", "Вещественное переполнение на этапе моделирования работы системы"},
    TFailureCase{"HugeProduct", fiMeasure, "X * 10 ^ 200 * 10 ^ 200", 8, 1000, "моделирования работы системы",
                 "Вещественное переполнение на этапе моделирования работы системы"},
    TFailureCase{"RootOfNegative", fiTheta, "sqrt(0 - 1 - P)", 8, 1000, "синтеза АОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза АОФ"},
    TFailureCase{"HugeConstant", fiObject, "10 ^ 400 * X", 8, 1000, "компилирования a(X, V)",
                 "Вещественное переполнение на этапе компилирования a(X, V)"},
    TFailureCase{"FoldedNaN", fiMeasure, "X * (0 / 0)", 8, 1000, "компилирования b(X, W)",
                 "Ошибка в операциях с плавающей точкой на этапе компилирования b(X, W)"},
    TFailureCase{"FoldedDivision", fiH, "s + 1 / 0", 8, 1000, "компилирования h(s, Q)",
                 "Деление на ноль на этапе компилирования h(s, Q)"},
    TFailureCase{"SyntaxInside", fiTau, "0.2 * (z $ z + P)", 8, 1000, "компилирования tau(z, P)",
                 "Синтаксическая ошибка (10). на этапе компилирования tau(z, P)\n0.2 * (z  { $ }  z + P)"},
    TFailureCase{"SyntaxAtTheEnd", fiTau, "0.2 * (z * z + P", 8, 1000, "компилирования tau(z, P)",
                 "Синтаксическая ошибка (17). на этапе компилирования tau(z, P)\n0.2 * (z * z + P {  } "},
    TFailureCase{"UnboundName", fiTheta, "z + m", 8, 1000, "компилирования theta(z, P)",
                 "Переменная m не определена. на этапе компилирования theta(z, P)"},
    TFailureCase{"OtherFormulasNames", fiH, "s + X", 8, 1000, "компилирования h(s, Q)",
                 "Переменная X не определена. на этапе компилирования h(s, Q)"},
    TFailureCase{"UnknownFunction", fiG, "sin2(s)", 8, 1000, "компилирования G(s, Q)",
                 "Неизвестная функция sin2(.). на этапе компилирования G(s, Q)"},
};
