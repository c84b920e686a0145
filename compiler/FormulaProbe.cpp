/*
 * Takes one formula through parsing, binding, compiling and running, filling the probe after each
 * step. A failure therefore keeps what earlier steps produced: a fault in the run still leaves
 * Text and Code beside the message.
 */
#include "compiler/FormulaProbe.h"

#include "compiler/ExpressionAnalyzer.h"
#include "compiler/TermWalk.h"
#include "compiler/VectorFormula.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

namespace {

// True when every variable of the tree is bound to a cell that holds a value.
bool AllVariablesHaveValues(const TTermItem& root, const std::vector<TProbeBinding>& bindings) {
    // Stays true for a tree without variables, so a constant formula is run even with no bindings.
    bool all = true;
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem* node) {
        auto* variable = dynamic_cast<const TVariable*>(node);
        if (!variable) return;
        // A variable whose cell matches no binding counts as having no value; if several bindings
        // share the cell, the last decides.
        bool valued = false;
        for (const TProbeBinding& binding : bindings)
            if (binding.Cell == variable->Cell) valued = binding.HasValue;
        all = all && valued;
    });
    return all;
}

}  // namespace

TFormulaProbe ProbeFormula(const std::string& text, const std::vector<TProbeBinding>& bindings) {
    TFormulaProbe probe;
    try {
        TExpressionAnalyzer analyzer(text);
        if (analyzer.Root()) probe.Text = analyzer.Root()->GetText();
        for (const TProbeBinding& binding : bindings) analyzer.BindVariable(binding.Name, binding.Cell);
        const TCompiledFunction function = analyzer.Compile();
        probe.Code.assign(analyzer.Code(), analyzer.Code() + analyzer.CodeSize());
        if (AllVariablesHaveValues(*analyzer.Root(), bindings)) {
            TFloatingPointTraps traps;
            probe.Value = CallCompiled(function);
            double vectorValue;
            // Reached only once the exact call has returned; when Run gives false, vectorValue is
            // not read and VectorValue stays empty.
            if (TVectorFormula(*analyzer.Root()).Run({}, &vectorValue, 1)) probe.VectorValue = vectorValue;
        }
    } catch (const Exception& failure) {
        probe.Failure = failure.Message();
    }
    return probe;
}
