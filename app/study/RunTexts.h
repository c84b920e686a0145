#pragma once
// The modelling run's own texts, in code page 1251.

#include <array>
#include <string>

#include "app/study/Study.h"
#include "engine/FilterTable.h"
#include "platform/Cp1251.h"

// Each filter's short name after the words of a stage: "синтеза " gives "синтеза АОФ" ...
std::array<std::string, kFilterCount> FilterStages(const std::string& words);

struct TRunTexts {
    // Stage names, appended to a message after AtStage.
    std::string Initialization = Cp1251("инициализации");
    // In compiling order.
    std::array<std::string, fiCount> Compiling{Cp1251("компилирования a(X, V)"),   Cp1251("компилирования b(X, W)"),
                                               Cp1251("компилирования tau(z, P)"), Cp1251("компилирования theta(z, P)"),
                                               Cp1251("компилирования h(s, Q)"),   Cp1251("компилирования F(s, Q)"),
                                               Cp1251("компилирования G(s, Q)")};
    std::string Simulation = Cp1251("моделирования работы системы");
    std::array<std::string, kFilterCount> Filters = FilterStages(Cp1251("синтеза "));
    std::string DispersionPlot = Cp1251("формирования графика дисперсии");
    std::string CriteriaPlot = Cp1251("формирования графиков критериев");

    std::string AtStage = Cp1251(" на этапе ");
    // Message heads before AtStage.
    std::string OutOfMemory = Cp1251("Недостаточно оперативной памяти");
    std::string ZeroDivide = Cp1251("Деление на ноль");
    std::string Overflow = Cp1251("Вещественное переполнение");
    std::string FloatingPoint = Cp1251("Ошибка в операциях с плавающей точкой");
    // The line after a floating-point fault's message: where it was met.
    std::array<std::string, fiCount> Formulas{"a(X, V)", "b(X, W)", "tau(z, P)", "theta(z, P)",
                                              "h(s, Q)", "F(s, Q)", "G(s, Q)"};
    std::array<std::array<std::string, 2>, fiCount> FormulaArguments{
        {{"X", "V"}, {"X", "W"}, {"z", "P"}, {"z", "P"}, {"s", "Q"}, {"s", "Q"}, {"s", "Q"}}};
    std::string FaultInFormula = Cp1251("Формула %s, шаг %s");
    std::string FaultInFilter = Cp1251("Фильтр %s, шаг %s");
    std::string FaultRealization = Cp1251(", реализация %s");
    std::string FaultArgument = ", %s = %s";
    // Around a syntax error's character.
    std::string MarkOpen = " { ";
    std::string MarkClose = " } ";

    std::string DispersionTitle = Cp1251("Дисперсия состояния D[x]");
    std::string CriteriaTitle = Cp1251("Критерии эффективности I[e]");
    std::string ValidationCriteriaTitle = Cp1251("Критерии I[e] на проверочной выборке");

    // The validation sample's stages and its one message.
    std::string ValidationSimulation = Cp1251("моделирования выборки проверки");
    std::array<std::string, kFilterCount> ValidationFilters = FilterStages(Cp1251("проверки "));
    std::string ValidationOptimal = Cp1251("проверки оптимального фильтра");
    std::string ValidationCriteriaPlot = Cp1251("формирования графиков проверки");
    // What a failed pass keeps, after its message.
    std::string ValidationDropped = Cp1251("Проверочная выборка не построена; результаты обучающей выборки сохранены.");

    std::string StepsField = Cp1251("число шагов");
    std::string IterationsField = Cp1251("число итераций");
    std::string SeedField = Cp1251("зерно датчика");
    std::string ValidationIterationsField = Cp1251("число итераций проверки");
    std::string NoSuchFilter = Cp1251("Нет фильтра с таким номером.");
    std::string Stopped = Cp1251("Моделирование остановлено пользователем.");
};

const TRunTexts& RunTexts();
