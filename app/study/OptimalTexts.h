#pragma once
// The texts of the optimal-filter bound, in code page 1251. A message that the
// bound is not available is Head followed by the reason.

#include <exception>
#include <initializer_list>
#include <string>

#include "platform/Cp1251.h"

struct TOptimalTexts {
    std::string Name = Cp1251("ОПТ");                            // the bound's short name beside the five filters
    std::string Stage = Cp1251("расчёта оптимального фильтра");  // the run's stage
    std::string MeasuredStage = Cp1251("обработки измерений оптимальным фильтром");
    std::string Caption = Cp1251("Оптимальный фильтр (граница)");  // the report's table title
    std::string Head = Cp1251("Оптимальный фильтр недоступен: ");
    std::string NotAffine = Cp1251("%s не аффинна по %s при X = %s.");
    std::string Vanishes = Cp1251("коэффициент при %s в %s обращается в ноль при X = %s.");
    std::string FormulaFault = Cp1251("%s при вычислении %s при X = %s.");
    std::string ZeroDivide = Cp1251("деление на ноль");
    std::string Overflow = Cp1251("вещественное переполнение");
    std::string FloatingPoint = Cp1251("ошибка в операциях с плавающей точкой");
    std::string OwnFault = Cp1251("%s в вычислениях оптимального фильтра.");
    std::string OutOfMemory = Cp1251("не хватило памяти для окон сетки.");
    // Realization (from 1) and step (from 0) come first in each of these.
    std::string Escaped = Cp1251("апостериорная плотность реализации %s уходит за пределы сетки на шаге %s.");
    std::string TooWide =
        Cp1251("апостериорная плотность реализации %s на шаге %s требует слишком широкого окна сетки.");
    std::string Vanished = Cp1251("апостериорная плотность реализации %s на шаге %s не представима на сетке.");
    std::string LeftOut =
        Cp1251("окна сетки реализации %s к шагу %s упустили %s апостериорной массы, больше допустимых %s.");
    std::string TooLong = Cp1251("расчёт на нужной сетке занял бы слишком много времени.");
    std::string NotConverged = Cp1251("измельчение сетки меняет I[e] на %s.");
    // On measured series, whose states are unknown.
    std::string EstimateNotConverged = Cp1251("измельчение сетки сдвигает оценку на %s её апостериорного отклонения.");
    std::string Stopped = Cp1251("расчёт остановлен.");
    std::string ObjectFormula = "a(X, V)";
    std::string MeasureFormula = "b(X, W)";
};

const TOptimalTexts& OptimalTexts();

// Head + the pattern with each "%s" replaced by the next argument in turn.
std::string OptimalUnavailable(const std::string& pattern, std::initializer_list<std::string> arguments = {});
// The kind of a floating-point fault in words (ZeroDivide, Overflow or FloatingPoint).
std::string MathFaultText(std::exception_ptr fault);
// Six significant digits, "." as separator whatever the locale.
std::string ShortNumberText(double x);
