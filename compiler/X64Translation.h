#pragma once
// The formula's IA-32 block as x86-64 code that keeps every x87 instruction.
//
// In 64-bit mode ModRM 05/0D/1D means RIP-relative and 49 is a REX prefix, so
// memory operands become SIB-absolute [disp32] (the address is below 2^31),
// DEC ECX becomes FF C9, and the short jumps are re-targeted. Only the byte
// forms the code generator emits are accepted; anything else is refused.

#include "compiler/TermTree.h"

TCodeBytes TranslateToX64(const TCodeBytes& ia32);
