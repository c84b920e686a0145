#pragma once
// The studies whose run fails, each with the stage and the complete warning:
// the run's failure tests and the parallel run's tests share them.

#include "app/study/Study.h"

// Filled by position in the table below, so a new or moved field has to be carried through every
// row.
struct TFailureCase {
    // Becomes part of the generated test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* Name;
    TFormulaIndex Formula;
    const char* Text;
    // Both counts must lie in the permitted ranges, 2..100 steps and 10..30000 iterations;
    // otherwise the run is refused at initialization and the row's own failure is not reached.
    int Steps;
    int Iterations;
    // Repeated at the end of the message's first line, after "на этапе", so the two fields change
    // together.
    const char* Stage;    // UTF-8
    // A syntax error adds a second line with the formula marked at the position in brackets,
    // counted from 1. In SyntaxInside the $ is character 10; in SyntaxAtTheEnd the text has 16
    // characters, so position 17 marks the empty place after it.
    const char* Message;  // UTF-8, complete
};

// The initial study with one formula replaced. A fault of the engine names
// where it was met: the formula, step, realization and arguments, or the
// filter whose own arithmetic faulted (in a fit across the realizations, no
// realization).
inline const TFailureCase kFailingStudies[] = {
    // F = 0: the gain's division is the filter's own.
    TFailureCase{"ZeroF", fiF, "0", 8, 1000, "синтеза АОФ",
                 "Деление на ноль на этапе синтеза АОФ\nФильтр АОФ, шаг 0, реализация 1"},
    // G = 0: every correction term is 0, and the line fitted on them is 0 / 0.
    TFailureCase{"ZeroG", fiG, "0", 8, 1000, "синтеза МАОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза МАОФ\nФильтр МАОФ, шаг 0"},
    TFailureCase{"NoisePrediction", fiObject, "0.8 * V", 8, 1000, "синтеза ДУОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза ДУОФ\nФильтр ДУОФ, шаг 0"},
    TFailureCase{"ConstantMeasurement", fiMeasure, "1", 8, 1000, "синтеза ДУОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза ДУОФ\nФильтр ДУОФ, шаг 0"},
    TFailureCase{"Escaping", fiObject, "X * X + 2", 20, 1000, "моделирования работы системы",
                 "Вещественное переполнение на этапе моделирования работы системы\n"
                 "Формула a(X, V), шаг 10, реализация 1, X = 2.930396183283191e+214, V = -1.3006948087984262"},
    // The initial study itself: one realization escapes at the largest size.
    TFailureCase{"InitialStudyAtTheLargestSize", fiObject, "0.2 * X * X + 0.8 * V", 100, 30000,
                 "моделирования работы системы",
                 "Вещественное переполнение на этапе моделирования работы системы\n"
                 "Формула a(X, V), шаг 24, реализация 10175, X = 3.799495058528853e+300, V = -0.36596998396840746"},
    // The AOF's realization 4 meets its fault at step 4, realization 1 only at
    // step 8; realization after realization, realization 1's comes first.
    TFailureCase{"EarlierRealizationFaultsAtALaterStep", fiH, "ln(s + 0.3 - 0.1 * K)", 9, 1000, "синтеза АОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза АОФ\n"
                 "Формула h(s, Q), шаг 8, реализация 1, s = 0.08644298681134258, Q = 0.6436982398620226"},
    // Only the DUOF's noise-free a meets ln(0), at its last step: by then the
    // threads of the other filters' groups may be helping it.
    TFailureCase{"DuofFaultsAtItsLastStep", fiObject, "0.2 * X * X + 0.8 * V + 0 * ln(abs(V) + 10 - K)", 11, 3000,
                 "синтеза ДУОФ",
                 "Деление на ноль на этапе синтеза ДУОФ\n"
                 "Формула a(X, V), шаг 10, реализация 1, X = -0.0808245924901959, V = 0"},
    TFailureCase{"HugeProduct", fiMeasure, "X * 10 ^ 200 * 10 ^ 200", 8, 1000, "моделирования работы системы",
                 "Вещественное переполнение на этапе моделирования работы системы\n"
                 "Формула b(X, W), шаг 0, реализация 1, X = -0.41934261872491835, W = -0.4934870559999033"},
    TFailureCase{"RootOfNegative", fiTheta, "sqrt(0 - 1 - P)", 8, 1000, "синтеза АОФ",
                 "Ошибка в операциях с плавающей точкой на этапе синтеза АОФ\n"
                 "Формула theta(z, P), шаг 0, реализация 1, z = -0.5131037410232957, P = 0.05908031228131638"},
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
