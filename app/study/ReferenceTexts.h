#pragma once
// The texts of the reference filters and of the filters' own variance, in code
// page 1251. A message that a reference is not available is its head followed
// by the reason.

#include <string>

#include "platform/Cp1251.h"

struct TReferenceTexts {
    std::string ParticlesField = Cp1251("Число частиц");
    std::string ParticleHead = Cp1251("Фильтр частиц недоступен: ");
    std::string ParticleStage = Cp1251("расчёта фильтра частиц");
    std::string ParticleFault = Cp1251("%s в вычислениях фильтра частиц.");
    std::string ParticleMemory = Cp1251("не хватает памяти для %s частиц.");
    std::string ParticleVanishes = Cp1251("коэффициент при W в b(X, W) обращается в ноль при X = %s на шаге %s.");
};

const TReferenceTexts& ReferenceTexts();
