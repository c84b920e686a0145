/*
 * Stores the IA-32 bytes first, then translates that stored copy.
 */
#include "compiler/CompiledBlock.h"

#include "compiler/X64Translation.h"

TCompiledBlock::TCompiledBlock(TCodeBytes ia32) : FBytes(std::move(ia32)), FExecutable(TranslateToX64(FBytes)) {}
