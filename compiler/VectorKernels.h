#pragma once
// The vector form's arithmetic on arrays of doubles, in three builds: eight
// lanes of AVX-512 or four of AVX where the processor has them, and a portable
// one (two lanes of SSE2, which every x86-64 has). All call SLEEF's builds
// without fused multiply-add, so they give the same doubles: a run's numbers
// do not depend on the machine it runs on (SLEEF's AVX2 and AVX-512F builds use
// FMA and differ in the last bit).
// Transcendentals are SLEEF's 1-ulp functions. Each routine works on a whole
// array in place and returns true when it made a value that is not finite or
// met a case the compiled code faults on (the library may return NaN for a
// domain error without raising a flag); faults that raise flags are left to
// the caller's flag check as well.
//
// The AVX and AVX-512 builds are translation units of their own, compiled for
// their instructions, that include no header with inline code shared with
// other units: the linker could otherwise keep their copy of such code for the
// whole program.

#include <cstddef>

// Arrays are aligned to kVectorAlignment bytes and their length is a multiple of kVectorLanes.
using TVectorFunction = bool (*)(double* values, std::size_t count);
using TVectorOperator = bool (*)(double* left, const double* right, std::size_t count);
// An operator with one operand the same for every element: values[i] op
// scalar, or for the Scalar... ones scalar op values[i].
using TVectorScalarOperator = bool (*)(double* values, double scalar, std::size_t count);

struct TVectorKernels {
    const char* Name;
    TVectorFunction Sin, Cos, Arctg, Abs, Exp, Ln, Sqrt, Neg, Sign;
    TVectorOperator Add, Sub, Mul, Div, Power;
    TVectorScalarOperator AddScalar, SubScalar, MulScalar, DivScalar, ScalarSub, ScalarDiv;
};

inline constexpr std::size_t kVectorLanes = 8, kVectorAlignment = 64;

extern const TVectorKernels kAvx512VectorKernels;
extern const TVectorKernels kAvxVectorKernels;
extern const TVectorKernels kPortableVectorKernels;

// Whether this processor (and its system) runs the AVX-512 build, the AVX build.
bool ProcessorHasAvx512();
bool ProcessorHasAvx();
// The widest build the processor runs.
const TVectorKernels& BestVectorKernels();
