#pragma once
// The texts of the derivation of the structural functions, in code page 1251.

#include <string>

#include "app/study/StructureDerivation.h"

// "Линеаризация", "Сигма-точки", "Гаусс — Эрмит": the window's choices.
std::string DerivationMethodLabel(TDerivationMethod method);
// The label, with "M = 5" for Gauss–Hermite.
std::string DerivationLabel(const TDerivation& derivation);
// "tau(z, P)" ... "G(s, Q)", by index from fiTau.
std::string StructureFunctionName(int index);

std::string CellNamedConstantText(const std::string& name);
std::string SystemFormulaText(int index, const std::string& message);  // index fiObject or fiMeasure
std::string DerivationFaultText(int index, const TDerivation& derivation, const std::string& message);
std::string UnwritableNumberText(int index, const TDerivation& derivation);
std::string TooManyRegistersText(int index, const TDerivation& derivation, int registers);
std::string TooLongText(int index, const TDerivation& derivation, std::size_t length);
