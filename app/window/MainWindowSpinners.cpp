// Part of TfmMain: the two spinners' own rules. A click on the steps spinner
// discards the results and resizes the results table; the realizations spinner
// steps by decades.
#include "app/window/DrawGrid.h"
#include "app/window/MainWindow.h"

namespace {

bool IsPowerOfTen(int p) {
    if (p <= 0) return false;
    while (p % 10 == 0) p /= 10;
    return p == 1;
}

}  // namespace

void TfmMain::udStepsClick() {
    ClearResults();
    Modeling.dgResults->SetRowCount(System.udSteps->Position() + 1);
}

void TfmMain::udIterationChangingEx(bool& allowChange, int, TUpDownDirection direction) {
    const int p = Modeling.udIteration->Position();
    if (!IsPowerOfTen(p)) return;
    if (direction == udUp) {
        allowChange = p == Modeling.udIteration->Increment();
        Modeling.udIteration->SetIncrement(p);
    } else {
        allowChange = p / 10 == Modeling.udIteration->Increment();
        Modeling.udIteration->SetIncrement(p / 10);
    }
}
