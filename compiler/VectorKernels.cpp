#include "compiler/VectorKernels.h"

bool ProcessorHasAvx() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

const TVectorKernels& BestVectorKernels() {
    static const TVectorKernels& best = ProcessorHasAvx() ? kAvxVectorKernels : kPortableVectorKernels;
    return best;
}
