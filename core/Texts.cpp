/*
 * Builds the messages and descriptions shown for mathematical objects and the class registry. The
 * fixed wording passes through Cp1251 before FormatText fills it, while names and comments go in
 * unchanged and so must already be in code page 1251. Numbers are made into text first, because
 * FormatText takes only strings.
 */
#include "core/Texts.h"

#include "core/Matrix.h"
#include "core/TextHelpers.h"
#include "platform/Cp1251.h"

namespace {

std::string Number(int n) { return std::to_string(n); }

}  // namespace

std::string ListIndexText(int index) {
    return FormatText(Cp1251("Индекс списка вне допустимого диапазона (%d)."), {Number(index)});
}

std::string MatrixMemoryText() { return Cp1251("Недостаточно памяти для создания матрицы."); }

std::string MatricesMismatchText(const std::string& nameA, const std::string& nameB) {
    return FormatText(Cp1251("Матрицы %s, %s не согласованы."), {nameA, nameB});
}

std::string ClassRegisteredTwiceText(int id) {
    return FormatText(Cp1251("Класс [%d] уже зарегистрирован."), {Number(id)});
}
std::string ClassNotRegisteredText() { return Cp1251("Класс не зарегистрирован."); }
std::string UnregisteredObjectText() { return Cp1251("Незарегистрированный объект в потоке."); }

std::string SparseVersionText(int major, int minor, int build, int ownMajor, int ownMinor, int ownBuild) {
    return FormatText(
        Cp1251("Не удается загрузить матрицу версии %d-%d.%d в версию %d-%d.%d."),
        {Number(major), Number(minor), Number(build), Number(ownMajor), Number(ownMinor), Number(ownBuild)});
}

std::string ScalarDescription(const std::string& name, const std::string& valueText, const std::string& comment) {
    // The "%1.15f" only marks the place: FormatText does no rounding, so the caller decides the
    // digits of valueText.
    return FormatText(Cp1251("Переменная %s (значение %1.15f), %s"), {name, valueText, comment});
}

std::string MatrixDescription(bool vector, const std::string& name, int rows, int cols, const std::string& comment) {
    // The kind word is itself the first argument. A 3 by 4 matrix A gives "Матрица A [3x4], " and
    // then the comment.
    return FormatText(Cp1251("%s %s [%dx%d], %s"),
                      {Cp1251(vector ? "Вектор" : "Матрица"), name, Number(rows), Number(cols), comment});
}

std::string VectorDescription(const std::string& name, int rows, const std::string& comment) {
    // Gives the same text as MatrixDescription for a vector with one column.
    return FormatText(Cp1251("Вектор %s [%dx1], %s"), {name, Number(rows), comment});
}

std::string ObjectKindName(int kind) {
    switch (kind) {
        case mkScalar: return Cp1251("Число");
        case mkMatrix: return Cp1251("Матрица");
        case mkTriMatrix: return Cp1251("Трехмерная матрица");
        default: return {};
    }
}

std::string MathFlagText(uint32_t flag) {
    // The whole value is compared, not its separate bits, so flags have to be asked for one at a
    // time.
    switch (flag) {
        case mfComputed: return Cp1251("Объект является результатом вычислений");
        case mfSparse: return Cp1251("Используется разреженная схема хранения");
        default: return {};
    }
}
