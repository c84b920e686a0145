#include "app/study/OptimalTexts.h"

#include <charconv>

#include "core/TextHelpers.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

TOptimalTexts MakeTexts() {
    TOptimalTexts t;
    t.Name = Cp1251("ОПТ");
    t.Stage = Cp1251("расчёта оптимального фильтра");
    t.Caption = Cp1251("Оптимальный фильтр (граница)");
    t.Head = Cp1251("Оптимальный фильтр недоступен: ");
    t.NotAffine = Cp1251("%s не аффинна по %s при X = %s.");
    t.Vanishes = Cp1251("коэффициент при %s в %s обращается в ноль при X = %s.");
    t.FormulaFault = Cp1251("%s при вычислении %s при X = %s.");
    t.ZeroDivide = Cp1251("деление на ноль");
    t.Overflow = Cp1251("вещественное переполнение");
    t.FloatingPoint = Cp1251("ошибка в операциях с плавающей точкой");
    t.OwnFault = Cp1251("%s в вычислениях оптимального фильтра.");
    t.TooManyPoints = Cp1251("сетка с нужным шагом заняла бы более %s точек.");
    t.Escaped = Cp1251("апостериорная плотность уходит за пределы сетки на шаге %s.");
    t.TooWide = Cp1251("апостериорная плотность на шаге %s требует слишком широкого окна сетки.");
    t.TooLong = Cp1251("расчёт на нужной сетке занял бы слишком много времени.");
    t.Vanished = Cp1251("апостериорная плотность на шаге %s не представима на сетке.");
    t.NotConverged = Cp1251("измельчение сетки меняет I[e] на %s.");
    t.Stopped = Cp1251("расчёт остановлен.");
    t.ObjectFormula = "a(X, V)";
    t.MeasureFormula = "b(X, W)";
    return t;
}

}  // namespace

const TOptimalTexts& OptimalTexts() {
    static const TOptimalTexts texts = MakeTexts();
    return texts;
}

std::string OptimalUnavailable(const std::string& pattern, std::initializer_list<std::string> arguments) {
    return OptimalTexts().Head + FormatText(pattern, arguments);
}

std::string MathFaultText(std::exception_ptr fault) {
    const TOptimalTexts& t = OptimalTexts();
    try {
        std::rethrow_exception(fault);
    } catch (const EZeroDivide&) {
        return t.ZeroDivide;
    } catch (const EOverflow&) {
        return t.Overflow;
    } catch (...) {
        return t.FloatingPoint;
    }
}

std::string ShortNumberText(double x) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}
