/*
 * Turns a formula text into callable machine code: construction parses and folds the tree, binding
 * attaches cells to its variables, and Compile generates a block from the tree as then bound.
 */
#include "compiler/ExpressionAnalyzer.h"

#include "compiler/CompiledBlock.h"
#include "compiler/ExpressionParser.h"
#include "compiler/TermServices.h"

// An empty text is parsed as a variable named "_", so it still gives a tree.
TExpressionAnalyzer::TExpressionAnalyzer(const std::string& text) : FText(text.empty() ? "_" : text) {
    ParseFormula(FText, FRoot.Node);
    FoldConstants(FRoot.Node);
}

TExpressionAnalyzer::~TExpressionAnalyzer() = default;

void TExpressionAnalyzer::BindVariable(const std::string& name, double* cell) {
    ::BindVariable(FRoot.Node, name, cell);
}

bool TExpressionAnalyzer::ReadsCell(const double* cell) const { return ::ReadsCell(FRoot.Node, cell); }

void TExpressionAnalyzer::BindVariables(const TNamedCells& cells) { ::BindVariables(FRoot.Node, cells); }

TCompiledFunction TExpressionAnalyzer::Compile() {
    CheckTree(FRoot.Node);
    // Dropped before generation: if GetCode throws, Code() gives null, while a CheckTree failure
    // leaves the old block in place.
    FBlock.reset();
    TCodeBytes code = FRoot.Node->GetCode(FPowerScratch);
    code.push_back(0xC3);  // RET
    FBlock = std::make_unique<TCompiledBlock>(std::move(code));
    return FBlock->Entry();
}

const uint8_t* TExpressionAnalyzer::Code() const { return FBlock ? FBlock->Bytes().data() : nullptr; }
int TExpressionAnalyzer::CodeSize() const { return FBlock ? static_cast<int>(FBlock->Bytes().size()) : 0; }
