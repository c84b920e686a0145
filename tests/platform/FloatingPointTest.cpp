/*
 * Runs faulting arithmetic on the SSE and x87 units inside a TFloatingPointTraps scope and checks
 * which exception class comes out and which control state remains. The helpers do the arithmetic,
 * and Keep stores the result so that the calculation counts as used. An x87 fault is held back
 * until the next waiting x87 instruction, so it matters where the helpers place fwait.
 */
#include "platform/FloatingPoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Exceptions.h"

namespace {

// Volatile operands are read at run time, so the compiler cannot fold 1/0 into a constant and drop
// the faulting instruction.
volatile double gZero = 0.0;
volatile double gOne = 1.0;
volatile double gHuge = 1e308;
volatile double gInfinity = HUGE_VAL;

double DivideByZero() { return gOne / gZero; }
double Invalid() { return gInfinity * gZero; }
double Overflow() { return gHuge * gHuge; }
double ZeroByZero() { return gZero / gZero; }

volatile double gSink;
void Keep(double x) { gSink = x; }

long double X87DivideByZero() {
    long double r = gOne;
    asm volatile("fldz\n\tfdivrp %%st, %%st(1)" : "+t"(r));
    return r;
}

// sqrt(a) then 1/0 on the x87 stack: two faults in one computation.
long double X87SqrtThenDivide(double a) {
    long double r = a;
    // With a = -1 the root is invalid and the fault is raised at fld1, before the division runs;
    // with a = 4 the root is 2 and 1/0 is the first fault.
    asm volatile("fsqrt\n\tfld1\n\tfldz\n\tfdivrp %%st, %%st(1)\n\tfaddp\n\tfwait" : "+t"(r));
    return r;
}

long double X87Overflow() {
    // 1e4000 fits the 80-bit format, whose limit is near 1.2e4932, but its square does not.
    long double r = 1e4000L;
    asm volatile("fmul %%st(0), %%st\n\tfwait" : "+t"(r));
    return r;
}

}  // namespace

TEST(TFloatingPointTraps, X87FaultsThrowTheirKindAndTheFirstWins) {
    TFloatingPointTraps traps;
    EXPECT_THROW(Keep(static_cast<double>(X87SqrtThenDivide(-1))), EInvalidOp);
    EXPECT_EQ(X87StackDepth(), 0);
    EXPECT_THROW(Keep(static_cast<double>(X87SqrtThenDivide(4))), EZeroDivide);
    EXPECT_THROW(Keep(static_cast<double>(X87Overflow())), EOverflow);
    EXPECT_EQ(X87StackDepth(), 0);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), kTrapControlWord));
    // The low six bits are the sticky exception flags, which a fault may leave set, so they are
    // masked out.
    EXPECT_EQ(ReadMxcsr() & ~0x3Fu, kTrapMxcsr);
}

TEST(TFloatingPointTraps, SseFaultsThrowTheirKind) {
    TFloatingPointTraps traps;
    EXPECT_THROW(Keep(DivideByZero()), EZeroDivide);
    EXPECT_THROW(Keep(Invalid()), EInvalidOp);
    EXPECT_THROW(Keep(Overflow()), EOverflow);
    EXPECT_THROW(Keep(ZeroByZero()), EInvalidOp);
    EXPECT_EQ(ReadMxcsr() & ~0x3Fu, kTrapMxcsr);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), kTrapControlWord));
}

TEST(TFloatingPointTraps, X87FaultSurfacesAtTheNextInstruction) {
    TFloatingPointTraps traps;
    EXPECT_THROW(
        {
            volatile double stored = static_cast<double>(X87DivideByZero());
            asm volatile("fwait");
            (void)stored;
        },
        EZeroDivide);
    EXPECT_EQ(X87StackDepth(), 0);
    EXPECT_TRUE(SameControlWord(ReadControlWord(), kTrapControlWord));
}

TEST(TFloatingPointTraps, QuietOutsideTheScope) {
    const uint16_t cw = ReadControlWord();
    const uint32_t mxcsr = ReadMxcsr();
    {
        TFloatingPointTraps traps;
        // Destroyed before the outer scope, so the two restore the state in reverse order.
        TFloatingPointTraps nested;
    }
    EXPECT_TRUE(std::isinf(DivideByZero()));
    EXPECT_TRUE(std::isnan(Invalid()));
    EXPECT_TRUE(SameControlWord(ReadControlWord(), cw));
    EXPECT_EQ(ReadMxcsr() & ~0x3Fu, mxcsr & ~0x3Fu);
}

TEST(TFloatingPointTraps, UnderflowIsNotAFault) {
    TFloatingPointTraps traps;
    volatile double tiny = 1e-300;
    EXPECT_NO_THROW({
        volatile double r = tiny * tiny;
        (void)r;
    });
}
