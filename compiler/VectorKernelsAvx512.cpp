// Compiled for AVX-512F; runs only where ProcessorHasAvx512(). SLEEF's build
// without fused multiply-add, as the others: the same doubles on every path.

#include <immintrin.h>
#include <sleef.h>

#include "compiler/VectorKernelsTemplate_p.h"

namespace {

// AVX-512F compares into mask registers and has no bitwise operations on
// doubles: masks are kept as vectors of all-ones lanes, as in the other builds.
struct TAvx512Lanes {
    using V = __m512d;
    static constexpr std::size_t kWidth = 8;
    static __m512i Bits(V x) { return _mm512_castpd_si512(x); }
    static V Lanes(__mmask8 mask) { return _mm512_castsi512_pd(_mm512_maskz_set1_epi64(mask, -1)); }
    // Unaligned: some callers align their arrays for AVX only.
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V x) { _mm512_storeu_pd(p, x); }
    static V Set(double x) { return _mm512_set1_pd(x); }
    static V Zero() { return _mm512_setzero_pd(); }
    static V And(V a, V b) { return _mm512_castsi512_pd(_mm512_and_si512(Bits(a), Bits(b))); }
    static V AndNot(V a, V b) { return _mm512_castsi512_pd(_mm512_andnot_si512(Bits(a), Bits(b))); }
    static V Or(V a, V b) { return _mm512_castsi512_pd(_mm512_or_si512(Bits(a), Bits(b))); }
    static V Xor(V a, V b) { return _mm512_castsi512_pd(_mm512_xor_si512(Bits(a), Bits(b))); }
    static V Less(V a, V b) { return Lanes(_mm512_cmp_pd_mask(a, b, _CMP_LT_OQ)); }
    static V NotLess(V a, V b) { return Lanes(_mm512_cmp_pd_mask(a, b, _CMP_NLT_UQ)); }
    static bool Any(V mask) { return _mm512_test_epi64_mask(Bits(mask), Bits(mask)) != 0; }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm512_div_pd(a, b); }
    static V Sin(V x) { return Sleef_sind8_u10avx512fnofma(x); }
    static V Cos(V x) { return Sleef_cosd8_u10avx512fnofma(x); }
    static V Arctg(V x) { return Sleef_atand8_u10avx512fnofma(x); }
    static V Exp(V x) { return Sleef_expd8_u10avx512fnofma(x); }
    static V Ln(V x) { return Sleef_logd8_u10avx512fnofma(x); }
    static V Sqrt(V x) { return Sleef_sqrtd8_avx512fnofma(x); }
    static V Pow(V a, V b) { return Sleef_powd8_u10avx512fnofma(a, b); }
};

}  // namespace

constinit const TVectorKernels kAvx512VectorKernels = TKernels<TAvx512Lanes>::Table("AVX-512");
