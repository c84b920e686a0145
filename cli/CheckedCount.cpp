/*
 * Turns a typed count into an int through the integer field check, and words its range for the
 * help.
 */
#include "cli/CheckedCount.h"

#include "app/study/InputCheck.h"
#include "cli/BatchOptions.h"
#include "core/NumberText.h"
#include "platform/Cp1251.h"

int CheckedCount(const std::string& text, const std::string& fieldName, int32_t low, int32_t high) {
    const std::string cp1251 = Utf8ToCp1251(text);
    if (const auto warning = CheckIntegerField(cp1251, fieldName, low, high, kClosedInterval))
        throw TUsageError(Cp1251ToUtf8(*warning));
    int32_t value = 0;
    // The check above already accepted the text, so value is used without another test.
    TextToInteger(cp1251, value);
    return value;
}

std::string CountHelp(const std::string& what, int low, int high) {
    return what + " (" + std::to_string(low) + ".." + std::to_string(high) + ")";
}
