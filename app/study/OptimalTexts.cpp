/*
 * Builds the shared message texts once, on first use, and words a fault or a number for the
 * patterns that take them.
 */
#include "app/study/OptimalTexts.h"

#include <charconv>

#include "core/TextHelpers.h"
#include "platform/Exceptions.h"

const TOptimalTexts& OptimalTexts() {
    static const TOptimalTexts texts;
    return texts;
}

std::string OptimalUnavailable(const std::string& pattern, std::initializer_list<std::string> arguments) {
    return OptimalTexts().Head + FormatText(pattern, arguments);
}

std::string MathFaultText(std::exception_ptr fault) {
    const TOptimalTexts& t = OptimalTexts();
    try {
        std::rethrow_exception(fault);
    } catch (const EZeroDivide&) {
        return t.ZeroDivide;
    } catch (const EOverflow&) {
        return t.Overflow;
    } catch (...) {
        return t.FloatingPoint;
    }
}

std::string ShortNumberText(double x) {
    // Six digits fit easily: the longest result, such as -1.23457e-308, has 13 characters.
    // to_chars writes no terminating zero, so end marks the length.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6).ptr;
    return std::string(buffer, end);
}
