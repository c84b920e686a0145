#pragma once
// The value rules of the term tree's functions and operators, on doubles.
// Kept in a file of their own and free of objects with destructors: a fault
// raised here is thrown from a signal handler, and the callers see it as an
// exception of an ordinary call (compilers that cannot throw from arbitrary
// instructions still unwind through a call).

#include <cstdint>

double FunctionValue(uint32_t kind, double x);
double OperatorValue(uint32_t kind, double left, double right);
