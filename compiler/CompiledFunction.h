#pragma once
// The one shape in which the engine receives formulas and random sources: a
// function of no arguments returning a real in ST(0). Compiled formula blocks
// and ordinary C++ functions (the Gaussian source) both have it.

using TCompiledFunction = long double (*)();

// Calls the function and stores its result as a double. Every call of a
// TCompiledFunction goes through here, so that an x87 fault left pending by the
// callee, or raised by the store itself, surfaces inside this call.
double CallCompiled(TCompiledFunction function);
