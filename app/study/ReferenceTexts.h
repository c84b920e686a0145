#pragma once
// The texts of the reference filters and of the filters' own variance, in code
// page 1251. A message that a reference is not available is its head followed
// by the reason.

#include <array>
#include <string>

#include "engine/FilterTable.h"

#include "platform/Cp1251.h"

struct TReferenceTexts {
    std::string ParticlesField = Cp1251("Число частиц");
    // The stages of the run, in the order of ReferenceTable().
    std::array<std::string, kReferenceCount> Stages = {
        Cp1251("расчёта расширенного фильтра Калмана"), Cp1251("расчёта сигма-точечного фильтра Калмана"),
        Cp1251("расчёта фильтра Гаусса-Эрмита"), Cp1251("расчёта фильтра частиц")};
    // The heads of "not available", in the same order.
    std::array<std::string, kReferenceCount> Heads = {
        Cp1251("Расширенный фильтр Калмана недоступен: "), Cp1251("Сигма-точечный фильтр Калмана недоступен: "),
        Cp1251("Фильтр Гаусса-Эрмита недоступен: "), Cp1251("Фильтр частиц недоступен: ")};
    std::string ParticleHead = Heads[kReferenceCount - 1];
    std::string ConsistencyStage = Cp1251("расчёта собственной дисперсии фильтров");

    std::string ParticleFault = Cp1251("%s в вычислениях фильтра частиц.");
    std::string ParticleMemory = Cp1251("не хватает памяти для %s частиц.");
    std::string ParticleVanishes = Cp1251("коэффициент при W в b(X, W) обращается в ноль при X = %s на шаге %s.");
};

const TReferenceTexts& ReferenceTexts();
