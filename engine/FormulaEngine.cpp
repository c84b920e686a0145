/*
 * Maps engines to names and back; the lookup compares with FormulaEngineName, so both directions
 * share one spelling.
 */
#include "engine/FormulaEngine.h"

const char* FormulaEngineName(TFormulaEngine engine) { return engine == feVector ? "vector" : "x87"; }

std::optional<TFormulaEngine> FormulaEngineNamed(const std::string& name) {
    for (TFormulaEngine engine : {feX87, feVector})
        if (name == FormulaEngineName(engine)) return engine;
    return std::nullopt;
}
