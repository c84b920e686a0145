#pragma once
// The study's constants as the cells their names bind to in a formula.

#include "compiler/TermServices.h"
#include "core/Objects.h"

// Each TScalar of the list by its name; of two with the same name the later wins.
TNamedCells ConstantCells(const TSSList& constants);
