/*
 * Chooses the kernel table by the processor's features, falling back to the portable build.
 */
#include "compiler/VectorKernels.h"

bool ProcessorHasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f");
}

bool ProcessorHasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

const TVectorKernels& BestVectorKernels() {
    // Chosen on the first call and kept; AVX-512 is tested first because such processors report
    // AVX too.
    static const TVectorKernels& best = ProcessorHasAvx512() ? kAvx512VectorKernels
                                        : ProcessorHasAvx()  ? kAvxVectorKernels
                                                             : kPortableVectorKernels;
    return best;
}
