#include "core/MathFunctions.h"

#include <cmath>
#include <memory>

#include "core/Texts.h"
#include "platform/Exceptions.h"

namespace {

// Past this exponent of e the result exceeds every double.
constexpr long double kLargestExponent = 710.0L;
// Below this the result is 0 even in extended precision.
constexpr long double kSmallestExponent = -11500.0L;

// A non-finite difference is a fault where the FPU would have trapped it:
// infinity minus infinity, or finite operands beyond the double range.
void CheckDifference(double a, double b, double difference) {
    if (std::isnan(difference) && !std::isnan(a) && !std::isnan(b)) throw EInvalidOp(InvalidOpText());
    if (std::isinf(difference) && std::isfinite(a) && std::isfinite(b)) throw EOverflow(OverflowText());
}

// The natural logarithm, with the faults of the logarithm of 0 and of a
// negative number raised before the library is called.
long double NaturalLog(double x) {
    if (x == 0) throw EZeroDivide(ZeroDivideText());
    if (x < 0) throw EInvalidOp(InvalidOpText());
    return std::log(static_cast<long double>(x));
}

double StoreDouble(long double x) {
    const double stored = static_cast<double>(x);
    if (std::isinf(stored) && !std::isinf(x)) throw EOverflow(OverflowText());
    return stored;
}

}  // namespace

bool SameSize(const TMatrix& A, const TMatrix& B) { return A.Rows() == B.Rows() && A.Cols() == B.Cols(); }

TMatrix* MatrixSubtract(const TMatrix& A, const TMatrix& B, const std::string& name) {
    if (!SameSize(A, B)) throw EMatrix(MatricesMismatchText(A.Name(), B.Name()));
    auto result = std::make_unique<TMatrix>(A.Rows(), A.Cols(), name);
    for (int i = 0; i < A.Rows(); ++i) {
        for (int j = 0; j < A.Cols(); ++j) {
            const double a = A.GetElement(i, j);
            const double b = B.GetElement(i, j);
            const double difference = a - b;
            if (!std::isfinite(difference)) CheckDifference(a, b, difference);
            result->SetElement(i, j, difference);
        }
    }
    return result.release();
}

double Power(double base, double exponent) {
    if (exponent == 0) return 1.0;
    if (base == 0) return exponent > 0 ? 0.0 : 8.5e307;
    const long double power = exponent * NaturalLog(base);
    if (power > kLargestExponent) throw EOverflow(OverflowText());
    if (power < kSmallestExponent) return 0.0;
    return StoreDouble(std::exp(power));
}

double Logarithm(double value, double base) {
    const long double lnValue = NaturalLog(value);
    const long double lnBase = NaturalLog(base);
    if (lnBase == 0) {
        if (lnValue == 0) throw EInvalidOp(InvalidOpText());
        throw EZeroDivide(ZeroDivideText());
    }
    return StoreDouble(lnValue / lnBase);
}

int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t IntMax(int32_t a, int32_t b) { return a > b ? a : b; }
