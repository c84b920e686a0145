/*
 * Checks the text of an input field against an identifier, number or non-empty rule and builds the
 * warning for a text that fails. CheckFieldText picks the check by kind and converts the bounds
 * for the integer one. The functions keep no state, so they can be called in any order.
 */
#include "app/study/InputCheck.h"

#include <algorithm>
#include <cmath>

#include "core/TextHelpers.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

std::optional<std::string> CheckIdentifierField(const std::string& text, const std::string& fieldName) {
    if (IsCyrillicIdentifier(text)) return std::nullopt;
    return Cp1251("Ошибочное имя идентификатора [") + fieldName + "].";
}

std::optional<std::string> CheckIntegerField(const std::string& text, const std::string& fieldName, int32_t low,
                                             int32_t high, SetBounds bounds) {
    if (IsIntegerInSet(text, low, high, bounds)) return std::nullopt;
    return IntegerFieldWarning(fieldName, low, high, bounds);
}

// The bounds are doubles, which hold every 32-bit integer exactly, so CheckIntegerField can pass
// its own bounds on unchanged.
std::string IntegerFieldWarning(const std::string& fieldName, double low, double high, SetBounds bounds) {
    return Cp1251("Целочисленное поле [") + fieldName + Cp1251("]\nдолжно принадлежать множеству ") +
           SetText(low, high, bounds) + ".";
}

std::optional<std::string> CheckRealField(const std::string& text, const std::string& fieldName, double low,
                                          double high, SetBounds bounds) {
    // Stays false when IsRealInSet throws EMathError, so such a text gets the ordinary range
    // warning. Other exceptions go on to the caller.
    bool passes = false;
    try {
        passes = IsRealInSet(text, bounds, low, high);
    } catch (const EMathError&) {
        // A number beyond the double range is outside every set; the check itself never fails.
    }
    if (passes) return std::nullopt;
    return Cp1251("Вещественное поле [") + fieldName + Cp1251("]\n должно принадлежать множеству ") +
           SetText(low, high, bounds) + ".";
}

std::optional<std::string> CheckTextField(const std::string& text, const std::string& fieldName) {
    if (!text.empty()) return std::nullopt;
    return Cp1251("Строковое поле [") + fieldName + Cp1251("] пусто.");
}

namespace {

// An integer bound given as a real, converted as a variant converts it: rounded
// to the nearest (ties to even); beyond 32 bits it stays at the nearest end.
int32_t IntegerBound(double bound) {
    // std::clamp would let a NaN through, and converting it to an integer is undefined.
    if (std::isnan(bound)) return 0;
    // Clamping must come before the cast, which is undefined outside 32 bits. In the default
    // rounding mode 2.5 gives 2 and 3.5 gives 4; 3e9 gives 2147483647.
    return static_cast<int32_t>(std::clamp(std::nearbyint(bound), -2147483648.0, 2147483647.0));
}

}  // namespace

std::optional<std::string> CheckFieldText(const std::string& text, const std::string& fieldName, int kind, double low,
                                          double high, SetBounds bounds) {
    switch (kind) {
        case ckIdentifier: return CheckIdentifierField(text, fieldName);
        // The warning shows the converted bounds: a low of 2.5 is checked and shown as 2.
        case ckInteger: return CheckIntegerField(text, fieldName, IntegerBound(low), IntegerBound(high), bounds);
        case ckReal: return CheckRealField(text, fieldName, low, high, bounds);
        case ckText: return CheckTextField(text, fieldName);
        default: return std::nullopt;
    }
}
