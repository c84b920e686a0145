/*
 * Gathers the addresses of the scalar constants' values, passing over list items of other types.
 */
#include "app/study/ConstantCells.h"

#include "core/Matrix.h"

TNamedCells ConstantCells(const TSSList& constants) {
    TNamedCells cells;
    for (int c = 0; c < constants.Count(); ++c)
        if (auto* constant = dynamic_cast<TScalar*>(constants.Items(c))) cells.Add(constant->Name(), &constant->Value);
    return cells;
}
