/*
 * Supplies the starting study: seven formulas placed by position in TFormulaIndex order, while the
 * other fields keep their TStudyInput defaults.
 */
#include "app/study/Study.h"

#include "platform/Cp1251.h"

TStudyInput InitialStudy() {
    TStudyInput study;
    study.Formulas = {
        Cp1251("0.2 * X * X + 0.8 * V"),
        Cp1251("X + 0.25 * W"),
        Cp1251("0.2 * (z * z + P)"),
        Cp1251("0.04 * (4 *z * z * P + 2 * P * P) + 0.64"),
        Cp1251("s"),
        Cp1251("Q + 0.0625"),
        Cp1251("1"),
    };
    return study;
}
