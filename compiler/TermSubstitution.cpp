#include "compiler/TermSubstitution.h"

#include "compiler/TermServices.h"
#include "compiler/TermWalk.h"

void SubstituteVariable(TTermItem*& root, const std::string& name, const TTermItem& replacement) {
    // Replaced on leaving, after the walk has passed the slot: a replacement
    // that holds the name itself (X by X+1) is not expanded again.
    WalkTerm(root, kNoVisit, kNoVisit, [&](TTermItem*& slot) {
        auto* variable = dynamic_cast<const TVariable*>(slot);
        if (!variable || !SameVariableName(variable->Name, name)) return;
        TTermItem* copy = CopyTerm(replacement);
        ReleaseTerm(slot);
        slot = copy;
    });
}
