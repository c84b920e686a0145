#include "engine/FilterTable.h"

#include "platform/Cp1251.h"

const std::array<TFilterFacts, kFilterCount>& FilterTable() {
    // The DUOF's caption ends in a blank, as the window's design spells it.
    static const std::array<TFilterFacts, kFilterCount> table = {{
        {"AOF", Cp1251("АОФ"), Cp1251("Абсолютно оптимальный фильтр"), "aof", RunAOFIn, 0, true},
        {"MAOF", Cp1251("МАОФ"), Cp1251("Модифицированный абсолютно опт. фильтр"), "maof", RunMAOFIn, 1, true},
        {"DUOF", Cp1251("ДУОФ"), Cp1251("Двухшаговый условно оптимальный фильтр "), "duof", RunDUOFIn, 2},
        {"FOS", Cp1251("ФОС"), Cp1251("Фильтр оптимальной структуры"), "fos", RunFOSIn, 3, false, true},
        {"MFOS", Cp1251("МФОС"), Cp1251("Модифицированный фильтр опт. структуры"), "mfos", RunMFOSIn, 4, false, true},
    }};
    return table;
}

const std::array<TReferenceFacts, kReferenceCount>& ReferenceTable() {
    static const std::array<TReferenceFacts, kReferenceCount> table = {{
        {"EKF", Cp1251("РФК"), Cp1251("Расширенный фильтр Калмана"), kOptimalCurveSlot + 1},
        // Slot 7's black is left out: beside the bound's navy it could not be told apart.
        {"UKF", Cp1251("СТФК"), Cp1251("Сигма-точечный фильтр Калмана"), kOptimalCurveSlot + 3},
        {"GHF", Cp1251("ФГЭ"), Cp1251("Фильтр Гаусса-Эрмита"), kOptimalCurveSlot + 4},
        {"PF", Cp1251("ФЧ"), Cp1251("Фильтр частиц"), kOptimalCurveSlot + 5},
    }};
    return table;
}
