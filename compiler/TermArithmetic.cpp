#include "compiler/TermArithmetic.h"

#include <cmath>

#include "compiler/TermTree.h"
#include "core/MathFunctions.h"

namespace {

// Rounds to a double with the x87 store; a result beyond the double range
// faults here (at the FWAIT), not somewhere later.
double StoreDouble(long double value) {
    double result;
    asm volatile("fstpl %0\n\tfwait" : "=m"(result) : "t"(value) : "st");
    return result;
}

}  // namespace

double FunctionValue(uint32_t kind, double x) {
    const long double a = x;
    switch (kind) {
        case fkSin: return std::fabs(a) >= 0x1p63L ? 0.0 : StoreDouble(std::sin(a));
        case fkCos: return std::fabs(a) >= 0x1p63L ? 0.0 : StoreDouble(std::cos(a));
        case fkArctg: return StoreDouble(std::atan(a));
        case fkAbs: return std::fabs(x);
        case fkExp: return StoreDouble(std::exp(a));
        case fkLn: return StoreDouble(std::log(a));
        case fkSqrt: return StoreDouble(std::sqrt(a));
        case fkSign: return x > 0 ? 1.0 : x < 0 ? -1.0 : x;  // a zero keeps its sign, as in the code
        default: return -x;
    }
}

double OperatorValue(uint32_t kind, double left, double right) {
    switch (kind) {
        case okAdd: return left + right;
        case okSub: return left - right;
        case okDiv: return left / right;
        case okPow: return Power(left, right);
        default:  // okMul, okMulHash
            return left * right;
    }
}
