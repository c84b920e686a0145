#pragma once
// Which back end computes the formulas of a run's per-realization work: the
// exact engine (the compiled x87 code, whose numbers are the reference) or the
// vector engine (compiler/VectorFormula.h: a block of realizations at once in
// double arithmetic, results that differ in the last digits; a block it
// cannot compute cleanly goes to the exact engine).

#include <optional>
#include <string>

enum TFormulaEngine { feX87, feVector };

// "x87" or "vector": the name on the command line and in study files.
const char* FormulaEngineName(TFormulaEngine engine);
// The engine of that name; nothing for any other text.
std::optional<TFormulaEngine> FormulaEngineNamed(const std::string& name);
