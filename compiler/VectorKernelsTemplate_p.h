#pragma once
// The kernels once, over a lane type L (AVX-512, AVX or SSE2) that supplies loads,
// stores, compares, bitwise blends and SLEEF's functions. Internal linkage
// throughout: each build keeps its own copy (see VectorKernels.h).

#include <cstddef>

#include "compiler/VectorKernels.h"

namespace {

template <class L>
struct TKernels {
    using V = typename L::V;

    static V Blend(V whenClear, V whenSet, V mask) { return L::Or(L::And(mask, whenSet), L::AndNot(mask, whenClear)); }
    static V Abs(V x) { return L::AndNot(L::Set(-0.0), x); }
    static V NotFinite(V x) { return L::NotLess(Abs(x), L::Set(__builtin_inf())); }

    template <V (*F)(V)>
    static bool Map(double* values, std::size_t count) {
        V bad = L::Zero();
        for (std::size_t i = 0; i < count; i += L::kWidth) {
            const V y = F(L::Load(values + i));
            bad = L::Or(bad, NotFinite(y));
            L::Store(values + i, y);
        }
        return L::Any(bad);
    }

    template <V (*F)(V, V)>
    static bool Zip(double* left, const double* right, std::size_t count) {
        V bad = L::Zero();
        for (std::size_t i = 0; i < count; i += L::kWidth) {
            const V y = F(L::Load(left + i), L::Load(right + i));
            bad = L::Or(bad, NotFinite(y));
            L::Store(left + i, y);
        }
        return L::Any(bad);
    }

    // values[i] op scalar, or with the scalar first scalar op values[i].
    template <V (*F)(V, V), bool kScalarFirst>
    static bool WithScalar(double* values, double scalar, std::size_t count) {
        const V s = L::Set(scalar);
        V bad = L::Zero();
        for (std::size_t i = 0; i < count; i += L::kWidth) {
            const V y = kScalarFirst ? F(s, L::Load(values + i)) : F(L::Load(values + i), s);
            bad = L::Or(bad, NotFinite(y));
            L::Store(values + i, y);
        }
        return L::Any(bad);
    }

    // The x87 leaves an argument of magnitude 2^63 or more unchanged; the library
    // is not asked about it at all. From 1e14 on the library reduces arguments
    // another way, for the whole vector when one lane needs it, and that changes
    // the last bit of other lanes: such lanes go to it apart, so that no value
    // depends on its neighbours (and so on where a block begins).
    template <V (*F)(V)>
    static V Trigonometric(V x) {
        const V notNear = L::NotLess(Abs(x), L::Set(1e14));  // NaN too
        if (!L::Any(notNear)) return F(x);
        const V big = L::NotLess(Abs(x), L::Set(0x1p63));
        const V far = L::AndNot(big, notNear);
        V y = F(Blend(x, L::Zero(), L::Or(big, far)));
        if (L::Any(far)) y = Blend(y, F(Blend(L::Zero(), x, far)), far);
        return Blend(y, x, big);
    }
    static V Sin(V x) { return Trigonometric<L::Sin>(x); }
    static V Cos(V x) { return Trigonometric<L::Cos>(x); }
    static V Neg(V x) { return L::Xor(x, L::Set(-0.0)); }
    // 1 above zero, -1 below, a zero (of either sign) stays.
    static V Sign(V x) {
        const V one = L::Set(1.0);
        const V above = L::Less(L::Zero(), x), below = L::Less(x, L::Zero());
        return Blend(Blend(x, one, above), Neg(one), below);
    }
    static V Add(V a, V b) { return L::Add(a, b); }
    static V Sub(V a, V b) { return L::Sub(a, b); }
    static V Mul(V a, V b) { return L::Mul(a, b); }
    static V Div(V a, V b) { return L::Div(a, b); }

    // The compiled code's "^": b = 0 gives 1, then a = 0 gives +0; a whole b is
    // |b| - 1 multiplications (a reciprocal for b < 0; |b| >= 2^31 does not fit
    // the integer register and faults); otherwise 2^(b*log2 a), which faults for
    // a < 0. Lanes that do not take the library's power ask it about 1^1, so
    // that no flag is raised for a lane whose value comes from elsewhere.
    static bool Power(double* left, const double* right, std::size_t count) {
        bool exact = false;
        constexpr std::size_t kPart = 64;
        alignas(kVectorAlignment) double base[kPart], exponent[kPart];
        unsigned char fractional[kPart];
        for (std::size_t start = 0; start < count; start += kPart) {
            const std::size_t n = count - start < kPart ? count - start : kPart;
            double* a = left + start;
            const double* b = right + start;
            for (std::size_t i = 0; i < n; ++i) {
                fractional[i] = b[i] != 0 && a[i] != 0 && b[i] != __builtin_nearbyint(b[i]);
                base[i] = fractional[i] ? a[i] : 1.0;
                exponent[i] = fractional[i] ? b[i] : 1.0;
                if (fractional[i] && a[i] < 0) exact = true;
            }
            for (std::size_t i = 0; i < n; i += L::kWidth)
                L::Store(base + i, L::Pow(L::Load(base + i), L::Load(exponent + i)));
            for (std::size_t i = 0; i < n; ++i) {
                if (fractional[i])
                    a[i] = base[i];
                else if (b[i] == 0)
                    a[i] = 1.0;
                else if (a[i] == 0)
                    a[i] = 0.0;  // +0 for a base of either sign, as the code loads it
                else {
                    if (!(__builtin_fabs(b[i]) < 0x1p31)) {
                        exact = true;
                        continue;
                    }
                    const long whole = static_cast<long>(b[i]);
                    const long times = whole < 0 ? -whole : whole;
                    double product = a[i];
                    for (long k = 1; k < times && __builtin_isfinite(product); ++k) product *= a[i];
                    a[i] = whole < 0 ? 1.0 / product : product;
                }
                exact = exact || !__builtin_isfinite(a[i]);
            }
        }
        return exact;
    }

    static constexpr TVectorKernels Table(const char* name) {
        return {name,
                Map<Sin>,
                Map<Cos>,
                Map<L::Arctg>,
                Map<Abs>,
                Map<L::Exp>,
                Map<L::Ln>,
                Map<L::Sqrt>,
                Map<Neg>,
                Map<Sign>,
                Zip<Add>,
                Zip<Sub>,
                Zip<Mul>,
                Zip<Div>,
                Power,
                WithScalar<Add, false>,
                WithScalar<Sub, false>,
                WithScalar<Mul, false>,
                WithScalar<Div, false>,
                WithScalar<Sub, true>,
                WithScalar<Div, true>};
    }
};

}  // namespace
