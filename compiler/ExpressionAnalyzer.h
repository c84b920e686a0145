#pragma once
// One formula: its text, its folded term tree and its compiled code.

#include <cstdint>
#include <memory>
#include <string>

#include "compiler/CompiledFunction.h"
#include "compiler/TermServices.h"
#include "compiler/TermTree.h"

class TCompiledBlock;

class TExpressionAnalyzer {
public:
    // Parses and folds; raises ESyntaxError, EFunctionUnknown and the math
    // exceptions of folding, leaving nothing behind.
    explicit TExpressionAnalyzer(const std::string& text);
    ~TExpressionAnalyzer();
    TExpressionAnalyzer(const TExpressionAnalyzer&) = delete;
    TExpressionAnalyzer& operator=(const TExpressionAnalyzer&) = delete;

    // Binds every variable of that name (Latin letters in any case) to the
    // cell; the last binding of a name wins. Takes effect at the next Compile.
    void BindVariable(const std::string& name, double* cell);
    // Whether the formula, as bound now, reads the cell.
    bool ReadsCell(const double* cell) const;
    // Binds every variable named in `cells` as BindVariable would, in one walk.
    void BindVariables(const TNamedCells& cells);
    // The cell the power operators use (PowerScratch() unless bound); code
    // that runs beside other code at the same time needs its own. Takes effect
    // at the next Compile.
    void BindPowerScratch(int32_t* cell) { FPowerScratch = cell; }

    // Checks the tree, releases the previous block, generates the IA-32 code
    // and makes it runnable. The entry stays valid until the next Compile or the
    // analyzer's end, and only while the bound cells stay in place.
    TCompiledFunction Compile();

    const std::string& Text() const { return FText; }
    const TTermItem* Root() const { return FRoot.Node; }
    // The IA-32 bytes of the last compilation (none before the first).
    const uint8_t* Code() const;
    int CodeSize() const;

private:
    std::string FText;
    std::unique_ptr<TCompiledBlock> FBlock;  // declared first: released after the tree
    TTermHolder FRoot;
    int32_t* FPowerScratch = nullptr;  // null: PowerScratch()
};
