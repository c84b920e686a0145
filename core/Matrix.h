#pragma once
// Named numeric objects: scalars, dense matrices and vectors.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Objects.h"
#include "platform/Exceptions.h"
#include "platform/LowMemory.h"

enum : uint32_t { mfComputed = 1, mfSparse = 2 };
enum : int { mkScalar = 0, mkMatrix = 1, mkTriMatrix = 2 };

// The error of matrix operations; counted among the access violations.
class EMatrix : public EAccessViolation {
public:
    using EAccessViolation::EAccessViolation;
};

class TMathClass : public TNameClass {
public:
    using TNameClass::TNameClass;
    explicit TMathClass(TStream& stream);

    uint32_t Flags = 0;
    std::string Comment;

    void SaveToStream(TStream& stream) override;
    // One line of at most 255 characters.
    virtual std::string Describe() const = 0;
    virtual int ObjectKind() const = 0;
};

// A named real. Compiled formulas read `Value` through its address, so the
// object lives in low memory and the cell never moves.
class TScalar : public TMathClass, public TLowMemoryObject {
public:
    using TLowMemoryObject::operator new;
    using TLowMemoryObject::operator delete;

    TScalar(std::string name, double value);
    explicit TScalar(TStream& stream);
    static TCustomClass* LoadFromStream(TStream& stream);

    double Value = 0.0;
    void SetValue(double x) {
        Value = x;
        Modified = true;
    }

    void SaveToStream(TStream& stream) override;
    std::string Describe() const override;
    int ObjectKind() const override { return mkScalar; }
};

// The size check of matrix creation: BitCount(rows) + BitCount(cols) +
// BitCount(8) may not exceed BitCount(2^31 - 1), with BitCount(n) = Trunc(log2 n) + 1,
// so the element block stays below 2^31 bytes. A dimension of 0 is EZeroDivide,
// a negative one EInvalidOp: the faults of the logarithm.
bool PassesMatrixSizeCheck(int rows, int cols);

// What a new matrix's elements hold: zeros, or anything at all for a matrix
// whose every element is written before it is read (its block may be reused).
enum class TMatrixFill { flZero, flWrittenBeforeRead };

// While one of these lives (on any thread), the element blocks of a megabyte
// and more that are freed are kept instead of unmapped, and a new matrix whose
// block has the same mapped size takes one: its pages are then not faulted in
// and zeroed by the system again (an flWrittenBeforeRead matrix is not cleared
// at all, an flZero one is cleared in place). A block that no matrix takes is
// never held longer than needed: an allocation that finds no block of its size
// releases every kept one, and the last of these scopes to end releases what
// is left.
class TMatrixBlockReuse {
public:
    TMatrixBlockReuse();
    ~TMatrixBlockReuse();
    TMatrixBlockReuse(const TMatrixBlockReuse&) = delete;
    TMatrixBlockReuse& operator=(const TMatrixBlockReuse&) = delete;
};

// A dense Rows x Cols block of doubles in row order. Element access checks
// nothing: it is the innermost operation of the engine.
class TMatrix : public TMathClass {
public:
    // EOutOfMemory "Недостаточно памяти для создания матрицы." when the block
    // would reach 2^31 bytes; EZeroDivide / EInvalidOp for a dimension of 0 / below 0.
    TMatrix(int rows, int cols, std::string name, TMatrixFill fill = TMatrixFill::flZero);
    // Reads a body: no size check, but the stream must hold every element.
    explicit TMatrix(TStream& stream);
    static TCustomClass* LoadFromStream(TStream& stream);

    int Rows() const { return FRows; }
    int Cols() const { return FCols; }
    double* Data() { return FData.get(); }
    const double* Data() const { return FData.get(); }
    bool IsVector() const { return FCols == 1; }

    double GetElement(int row, int col) const { return FData[static_cast<std::size_t>(row) * FCols + col]; }
    void SetElement(int row, int col, double x) {
        FData[static_cast<std::size_t>(row) * FCols + col] = x;
        Modified = true;
    }

    void SaveToStream(TStream& stream) override;
    std::string Describe() const override;
    int ObjectKind() const override { return mkMatrix; }

    // Element blocks of a megabyte and more are mappings of their own: fresh
    // ones are zero without being written, so their pages are first touched by
    // whoever fills them; freed ones may be kept (TMatrixBlockReuse).
    struct TElementsRelease {
        std::size_t MappedBytes;  // 0: from new[]
        void operator()(double* elements) const noexcept;
    };

private:
    std::unique_ptr<double[], TElementsRelease> FData;
    int FRows = 0;
    int FCols = 0;
};

// A matrix of one column; it is written as a vector and read back as a matrix.
class TVector : public TMatrix {
public:
    TVector(int rows, std::string name);

    using TMatrix::GetElement;
    using TMatrix::SetElement;
    double GetElement(int i) const { return Data()[i]; }
    void SetElement(int i, double x) {
        Data()[i] = x;
        Modified = true;
    }

    std::string Describe() const override;
};
