#pragma once
// The few arithmetic operations the rest of the system calls outside the
// objects. Their faults are EInvalidOp / EZeroDivide / EOverflow, of the kind
// the trapping FPU would report, whether or not a TFloatingPointTraps scope is active.

#include <cstdint>
#include <string>

#include "core/Matrix.h"

bool SameSize(const TMatrix& A, const TMatrix& B);

// A - B as a new matrix owned by the caller. EMatrix "Матрицы A, B не
// согласованы." for different sizes, EOverflow for a difference beyond the
// double range; the operands stay untouched and nothing is returned then.
TMatrix* MatrixSubtract(const TMatrix& A, const TMatrix& B, const std::string& name);

// 1 for exponent 0; for base 0: 0 (exponent > 0) or 8.5e307 (exponent < 0);
// otherwise e^(exponent * ln base) in extended precision. A negative base is EInvalidOp.
double Power(double base, double exponent);
// ln(value) / ln(base) in extended precision.
double Logarithm(double value, double base);

int32_t IntMin(int32_t a, int32_t b);
int32_t IntMax(int32_t a, int32_t b);
