// SSE2 only, which every x86-64 processor has.

#include <emmintrin.h>
#include <sleef.h>

#include "compiler/VectorKernelsTemplate_p.h"

namespace {

// Supplies the two-lane SSE2 operations from which TKernels builds the kernel table at the end.
// Comparisons yield lanes of all ones or all zeros, which the template's bitwise blends consume
// directly. The elementary functions go to SLEEF's two-lane SSE2 variants.
struct TSse2Lanes {
    using V = __m128d;
    static constexpr std::size_t kWidth = 2;
    // The address must be a multiple of 16, or the load faults. The kernels step by whole vectors,
    // so for a count of 3 the last step also touches element 3.
    static V Load(const double* p) { return _mm_load_pd(p); }
    static void Store(double* p, V x) { _mm_store_pd(p, x); }
    static V Set(double x) { return _mm_set1_pd(x); }
    static V Zero() { return _mm_setzero_pd(); }
    static V And(V a, V b) { return _mm_and_pd(a, b); }
    // The first operand is the inverted one.
    static V AndNot(V a, V b) { return _mm_andnot_pd(a, b); }
    static V Or(V a, V b) { return _mm_or_pd(a, b); }
    static V Xor(V a, V b) { return _mm_xor_pd(a, b); }
    static V Less(V a, V b) { return _mm_cmplt_pd(a, b); }
    // True for NaN as well, so one comparison with infinity catches every non-finite lane.
    static V NotLess(V a, V b) { return _mm_cmpnlt_pd(a, b); }
    static bool Any(V mask) { return _mm_movemask_pd(mask) != 0; }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Div(V a, V b) { return _mm_div_pd(a, b); }
    static V Sin(V x) { return Sleef_sind2_u10sse2(x); }
    static V Cos(V x) { return Sleef_cosd2_u10sse2(x); }
    static V Arctg(V x) { return Sleef_atand2_u10sse2(x); }
    static V Exp(V x) { return Sleef_expd2_u10sse2(x); }
    static V Ln(V x) { return Sleef_logd2_u10sse2(x); }
    static V Sqrt(V x) { return Sleef_sqrtd2_sse2(x); }
    static V Pow(V a, V b) { return Sleef_powd2_u10sse2(a, b); }
};

}  // namespace

constinit const TVectorKernels kPortableVectorKernels = TKernels<TSse2Lanes>::Table("SSE2");
