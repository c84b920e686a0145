#include "core/Matrix.h"

#include <cmath>
#include <cstdio>

#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

// Trunc(log2 n) + 1, evaluated through the logarithm on purpose: a dimension of
// 0 or less faults (division by zero, invalid operation) as the check promises.
int BitCount(int n) {
    const long double bits = std::log2(static_cast<long double>(n));
    if (std::isinf(bits)) throw EZeroDivide(Cp1251("Деление на ноль."));
    if (std::isnan(bits)) throw EInvalidOp(Cp1251("Недопустимая операция с плавающей точкой."));
    return static_cast<int>(bits) + 1;
}

std::string Format(const char* format, auto... args) {
    const int size = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return CutTo255(std::move(text));
}

}  // namespace

TScalar::TScalar(std::string name, double value) : TMathClass(std::move(name)) { SetValue(value); }

std::string TScalar::Describe() const {
    return Format(Cp1251("Переменная %s (значение %1.15f), %s").c_str(), Name().c_str(), Value, Comment.c_str());
}

TMatrix::TMatrix(int rows, int cols, std::string name) : TMathClass(std::move(name)), FRows(rows), FCols(cols) {
    if (BitCount(rows) + BitCount(cols) + BitCount(8) > BitCount(2147483647))
        throw EOutOfMemory(Cp1251("Недостаточно памяти для создания матрицы."));
    FData = new double[static_cast<std::size_t>(rows) * cols]();
}

TMatrix::TMatrix(int rows, int cols, std::string name, NoSizeCheck)
    : TMathClass(std::move(name)), FData(new double[static_cast<std::size_t>(rows) * cols]()), FRows(rows), FCols(cols) {}

TMatrix::~TMatrix() { delete[] FData; }

std::string TMatrix::Describe() const {
    return Format(Cp1251("%s %s [%dx%d], %s").c_str(), Cp1251(IsVector() ? "Вектор" : "Матрица").c_str(), Name().c_str(),
                  FRows, FCols, Comment.c_str());
}

TVector::TVector(int rows, std::string name) : TMatrix(rows, 1, std::move(name)) {}

std::string TVector::Describe() const {
    return Format(Cp1251("Вектор %s [%dx1], %s").c_str(), Name().c_str(), Rows(), Comment.c_str());
}
