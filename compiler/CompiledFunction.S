# double CallCompiled(TCompiledFunction function)
#
# Calls the function, stores its ST(0) result as a double and waits: an x87
# fault the callee left pending, or one raised by the store itself, is taken
# here, inside this frame, whose unwind information lets the exception thrown
# by the fault handler reach the caller.

    .text
    .globl  _Z12CallCompiledPFevE
    .type   _Z12CallCompiledPFevE, @function
    .p2align 4
_Z12CallCompiledPFevE:
    .cfi_startproc
    subq    $8, %rsp            # room for the result; RSP is 16-aligned at the call
    .cfi_adjust_cfa_offset 8
    call    *%rdi
    fstpl   (%rsp)
    fwait
    movsd   (%rsp), %xmm0
    addq    $8, %rsp
    .cfi_adjust_cfa_offset -8
    ret
    .cfi_endproc
    .size   _Z12CallCompiledPFevE, .-_Z12CallCompiledPFevE

    .section .note.GNU-stack,"",@progbits
