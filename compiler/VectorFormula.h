#pragma once
// The vector form of a formula: its term tree as a program over arrays, which
// computes the formula for a block of values at once in double arithmetic.
// Its values differ from the compiled x87 code's in the last digits (the x87
// keeps extended precision inside a formula). A block runs with the SIMD
// faults masked; when it raised a fault flag or made a value that is not
// finite, Run says so and the caller computes that block again with the exact
// engine, whose values and faults are the reference.

#include <cstddef>
#include <memory>
#include <vector>

#include "compiler/TermTree.h"
#include "compiler/VectorKernels.h"

// Where a variable's values come from: the variable bound to Cell reads
// Values[i] for element i. A variable whose cell has no source reads the cell
// itself for every element (a constant's value).
struct TVectorSource {
    const double* Cell;
    const double* Values;
};

class TVectorFormula {
public:
    // The tree must be complete and every variable bound to its cell; the
    // tree may be freed afterwards.
    explicit TVectorFormula(const TTermItem& root, const TVectorKernels& kernels = BestVectorKernels());

    // results[i] = the formula for element i, for i < count. Returns false when
    // the block is to be computed again by the exact engine (results are then
    // unspecified). One thread at a time: it computes in arrays of its own.
    [[nodiscard]] bool Run(const std::vector<TVectorSource>& sources, double* results, std::size_t count) {
        return Run(sources.data(), sources.size(), results, count);
    }
    [[nodiscard]] bool Run(const TVectorSource* sources, std::size_t sourceCount, double* results, std::size_t count);

private:
    struct TAlignedFree {
        void operator()(double* p) const;
    };
    struct TStep {
        enum TKind { skVariable, skConstant, skFunction, skOperator } Kind;
        const double* Cell;  // skVariable
        double Value;        // skConstant
        TVectorFunction Function;
        TVectorOperator Operator;
        // skOperator: the same with its right or its left operand one value
        // (null where there is none), and where its left operand ends (its
        // right one ends just before it).
        TVectorScalarOperator RightScalar, LeftScalar;
        std::size_t LeftRoot;
        std::size_t Parent;  // the step that takes this one's value; none for the last
    };
    // How Run takes a step: as it is, not at all (inside a uniform part),
    // spread over an array (a uniform part's value), or, for an operator, with
    // its right or left operand as one value.
    enum TPlan : unsigned char { kArray, kInside, kSpread, kRightScalar, kLeftScalar };

    // Values and plan for the sources; false when a uniform part already
    // hands the block back.
    bool Plan(const TVectorSource* sources, std::size_t sourceCount);

    std::vector<TStep> FSteps;  // postfix: operands before their node
    std::size_t FDepth = 0;     // arrays the program needs at once
    std::size_t FChunk = 0;     // elements per pass, a multiple of kVectorLanes
    // Run's working space, kept from call to call.
    std::unique_ptr<double[], TAlignedFree> FArrays;  // FDepth arrays of FChunk, then FDepth vectors of lanes
    std::vector<const double*> FValues;               // by step: a variable's source
    std::vector<TPlan> FPlan;                         // by step
    std::vector<double> FUniform;                     // by step: a uniform part's value
    std::vector<unsigned char> FIsUniform;            // by step
};
