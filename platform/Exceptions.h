#pragma once
// The system's exception classes. Every failure carries a message text in
// code page 1251; the tree mirrors the one the rest of the system relies on
// (for instance the modelling run matches failures by these kinds).

#include <exception>
#include <string>

#include "platform/Cp1251.h"

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

#define TIRLAN_EXCEPTION(Name, Base) \
    class Name : public Base {       \
    public:                          \
        using Base::Base;            \
    }

// The silent abort kind; the compiler's four failures derive from it.
TIRLAN_EXCEPTION(EAbort, Exception);

TIRLAN_EXCEPTION(EMathError, Exception);
TIRLAN_EXCEPTION(EInvalidOp, EMathError);
TIRLAN_EXCEPTION(EZeroDivide, EMathError);
TIRLAN_EXCEPTION(EOverflow, EMathError);

TIRLAN_EXCEPTION(EOutOfMemory, Exception);
TIRLAN_EXCEPTION(EAccessViolation, Exception);
TIRLAN_EXCEPTION(EConvertError, Exception);
TIRLAN_EXCEPTION(EListError, Exception);
TIRLAN_EXCEPTION(EInOutError, Exception);

TIRLAN_EXCEPTION(EStreamError, Exception);
TIRLAN_EXCEPTION(EReadError, EStreamError);
TIRLAN_EXCEPTION(EWriteError, EStreamError);

// The registry of stream classes reports its failures as read errors.
TIRLAN_EXCEPTION(ERegisterError, EReadError);

#undef TIRLAN_EXCEPTION

// The platform's own failure texts. The floating-point ones are the same
// whether the FPU traps or the code finds the fault by checking.
inline std::string ZeroDivideText() { return Cp1251("Деление на ноль."); }
inline std::string InvalidOpText() { return Cp1251("Недопустимая операция с плавающей точкой."); }
inline std::string OverflowText() { return Cp1251("Вещественное переполнение."); }
inline std::string OutOfMemoryText() { return Cp1251("Недостаточно памяти."); }
inline std::string StreamReadText() { return Cp1251("Ошибка чтения потока."); }
inline std::string StreamWriteText() { return Cp1251("Ошибка записи в поток."); }
inline std::string ConvertIntegerText(const std::string& text) {
    return "'" + text + Cp1251("' не является целым числом.");
}
