#pragma once
// Doubles in low memory for tests, as the model variable cells are.

#include <map>
#include <string>

#include "compiler/ExpressionAnalyzer.h"
#include "platform/LowMemory.h"

class TLowCells {
public:
    TLowCells() = default;
    TLowCells(const TLowCells&) = delete;
    TLowCells& operator=(const TLowCells&) = delete;
    ~TLowCells() {
        for (auto& [name, cell] : FCells) LowFree(cell);
    }
    double* operator[](const std::string& name) {
        double*& cell = FCells[name];
        if (!cell) cell = new (LowAllocate(sizeof(double))) double(0.0);
        return cell;
    }
    void Set(const std::string& name, double value) { *(*this)[name] = value; }
    // Binds every cell made so far.
    void BindAll(TExpressionAnalyzer& analyzer) {
        for (auto& [name, cell] : FCells) analyzer.BindVariable(name, cell);
    }

private:
    std::map<std::string, double*> FCells;
};
