#pragma once
// The texts of the optimal-filter bound, in code page 1251. A message that the
// bound is not available is Head followed by the reason.

#include <exception>
#include <initializer_list>
#include <string>

struct TOptimalTexts {
    std::string Name;                 // "ОПТ": the bound's short name beside the five filters
    std::string Stage;                // "расчёта оптимального фильтра": the run's stage
    std::string Caption;              // "Оптимальный фильтр (граница)": the report's table title
    std::string Head;                 // "Оптимальный фильтр недоступен: "
    std::string NotAffine;            // "%s не аффинна по %s при X = %s."
    std::string Vanishes;             // "коэффициент при %s в %s обращается в ноль при X = %s."
    std::string FormulaFault;         // "%s при вычислении %s при X = %s."
    std::string ZeroDivide, Overflow, FloatingPoint;  // "деление на ноль", ...
    std::string OwnFault;             // "%s в вычислениях оптимального фильтра."
    std::string TooManyPoints;        // "сетка с нужным шагом заняла бы более %s точек."
    std::string Escaped;              // "апостериорная плотность уходит за пределы сетки на шаге %s."
    std::string TooWide;              // "апостериорная плотность на шаге %s требует слишком широкого окна сетки."
    std::string TooLong;              // "расчёт на нужной сетке занял бы слишком много времени."
    std::string Vanished;             // "апостериорная плотность на шаге %s не представима на сетке."
    std::string NotConverged;         // "измельчение сетки меняет I[e] на %s."
    std::string Stopped;              // "расчёт остановлен."
    std::string ObjectFormula, MeasureFormula;  // "a(X, V)", "b(X, W)"
};

const TOptimalTexts& OptimalTexts();

// Head + the pattern with each "%s" replaced by the next argument in turn.
std::string OptimalUnavailable(const std::string& pattern, std::initializer_list<std::string> arguments = {});
// The kind of a floating-point fault in words (ZeroDivide, Overflow or FloatingPoint).
std::string MathFaultText(std::exception_ptr fault);
// Six significant digits, "." as separator whatever the locale.
std::string ShortNumberText(double x);
