// Compiled for AVX; runs only where ProcessorHasAvx().

#include <immintrin.h>
#include <sleef.h>

#include "compiler/VectorKernelsTemplate_p.h"

namespace {

// Four-lane operations from which TKernels builds the table. A mask is a vector with all bits set
// in the lanes where the test holds, so the bitwise operations combine it with values.
struct TAvxLanes {
    using V = __m256d;
    static constexpr std::size_t kWidth = 4;
    // Faults unless the address is a multiple of 32, as Store does.
    static V Load(const double* p) { return _mm256_load_pd(p); }
    static void Store(double* p, V x) { _mm256_store_pd(p, x); }
    static V Set(double x) { return _mm256_set1_pd(x); }
    static V Zero() { return _mm256_setzero_pd(); }
    static V And(V a, V b) { return _mm256_and_pd(a, b); }
    // Inverts the first operand, not the second: a sign-bit mask as a clears the sign of b.
    static V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }
    static V Or(V a, V b) { return _mm256_or_pd(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_pd(a, b); }
    static V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    // Also holds where either operand is NaN, while Less does not, so it is not a plain b <= a.
    static V NotLess(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_NLT_UQ); }
    static bool Any(V mask) { return _mm256_movemask_pd(mask) != 0; }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm256_div_pd(a, b); }
    static V Sin(V x) { return Sleef_sind4_u10avx(x); }
    static V Cos(V x) { return Sleef_cosd4_u10avx(x); }
    static V Arctg(V x) { return Sleef_atand4_u10avx(x); }
    static V Exp(V x) { return Sleef_expd4_u10avx(x); }
    static V Ln(V x) { return Sleef_logd4_u10avx(x); }
    static V Sqrt(V x) { return Sleef_sqrtd4_avx(x); }
    static V Pow(V a, V b) { return Sleef_powd4_u10avx(a, b); }
};

}  // namespace

// Initialized at compile time, so static initializers in other units can already use the table.
constinit const TVectorKernels kAvxVectorKernels = TKernels<TAvxLanes>::Table("AVX");
