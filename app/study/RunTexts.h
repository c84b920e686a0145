#pragma once
// The modelling run's own texts, in code page 1251.

#include <array>
#include <string>

#include "app/study/Study.h"

struct TRunTexts {
    // Stage names, appended to a message after AtStage.
    std::string Initialization;                        // "инициализации"
    std::array<std::string, fiCount> Compiling;   // "компилирования a(X, V)" ... in compiling order
    std::string Simulation;                            // "моделирования работы системы"
    std::array<std::string, 5> Filters;                // "синтеза АОФ" ... "синтеза МФОС"
    std::string DispersionPlot;                        // "формирования графика дисперсии"
    std::string CriteriaPlot;                          // "формирования графиков критериев"

    std::array<std::string, 5> FilterNames;            // "АОФ", "МАОФ", "ДУОФ", "ФОС", "МФОС"
    std::string AtStage;                               // " на этапе "
    std::string OutOfMemory, ZeroDivide, Overflow, FloatingPoint;  // message heads before AtStage
    std::string MarkOpen, MarkClose;                   // " { ", " } " around a syntax error's character

    std::string DispersionTitle;                       // "Дисперсия состояния D[x]"
    std::string CriteriaTitle;                         // "Критерии эффективности I[e]"
    std::string ValidationCriteriaTitle;               // "Критерии I[e] на проверочной выборке"

    // The validation sample's stages and its one message.
    std::string ValidationSimulation;                  // "моделирования выборки проверки"
    std::array<std::string, 5> ValidationFilters;      // "проверки АОФ" ... "проверки МФОС"
    std::string ValidationOptimal;                     // "проверки оптимального фильтра"
    std::string ValidationCriteriaPlot;                // "формирования графиков проверки"
    std::string ValidationDropped;                     // what a failed pass keeps, after its message

    std::string StepsField, IterationsField;           // "число шагов", "число итераций"
    std::string SeedField;                             // "зерно датчика"
    std::string ValidationIterationsField;             // "число итераций проверки"
    std::string NoSuchFilter;
    std::string Stopped;                               // "Моделирование остановлено пользователем."
};

const TRunTexts& RunTexts();
