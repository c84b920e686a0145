#pragma once
// Named numeric objects: scalars, dense matrices and vectors.

#include <cstdint>
#include <string>

#include "core/Objects.h"
#include "platform/LowMemory.h"

enum : uint32_t { mfComputed = 1, mfSparse = 2 };
enum : int { mkScalar = 0, mkMatrix = 1, mkTriMatrix = 2 };

class TMathClass : public TNameClass {
public:
    using TNameClass::TNameClass;

    uint32_t Flags = 0;
    std::string Comment;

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

    double Value = 0.0;
    void SetValue(double x) {
        Value = x;
        Modified = true;
    }

    std::string Describe() const override;
    int ObjectKind() const override { return mkScalar; }
};

// A dense Rows x Cols block of doubles in row order. Element access checks
// nothing: it is the innermost operation of the engine.
class TMatrix : public TMathClass {
public:
    TMatrix(int rows, int cols, std::string name);
    ~TMatrix() override;
    TMatrix(const TMatrix&) = delete;
    TMatrix& operator=(const TMatrix&) = delete;

    int Rows() const { return FRows; }
    int Cols() const { return FCols; }
    double* Data() { return FData; }
    const double* Data() const { return FData; }
    bool IsVector() const { return FCols == 1; }

    double GetElement(int row, int col) const { return FData[static_cast<std::size_t>(row) * FCols + col]; }
    void SetElement(int row, int col, double x) {
        FData[static_cast<std::size_t>(row) * FCols + col] = x;
        Modified = true;
    }

    std::string Describe() const override;
    int ObjectKind() const override { return mkMatrix; }

protected:
    // For loading from a stream: no size check, elements filled by the reader.
    struct NoSizeCheck {};
    TMatrix(int rows, int cols, std::string name, NoSizeCheck);

private:
    double* FData = nullptr;
    int FRows = 0;
    int FCols = 0;
};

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
