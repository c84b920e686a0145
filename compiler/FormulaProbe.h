#pragma once
// Runs one formula the way the modelling run does, for users and diagnosis:
// parse and fold, bind, compile, and run when every variable is given a value.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TProbeBinding {
    std::string Name;
    double* Cell;   // below 2^31 (LowAllocate), as compiled code needs
    bool HasValue;  // the cell holds a value to run with
};

struct TFormulaProbe {
    std::string Text;           // the folded tree's text form (empty when parsing failed)
    std::vector<uint8_t> Code;  // the IA-32 bytes (empty when compiling failed)
    std::optional<double> Value;
    // The vector form's value beside Value; none when the vector form would
    // hand the value back to the exact engine.
    std::optional<double> VectorValue;
    std::string Failure;  // the system's message of the failing step, CP1251
};

// Never throws for a failure of the formula: the failure's message lands in Failure.
TFormulaProbe ProbeFormula(const std::string& text, const std::vector<TProbeBinding>& bindings);
