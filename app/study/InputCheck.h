#pragma once
// The widget-free part of the window's field checks: whether a field's text
// passes, and if not, the warning the window shows (code page 1251). The window's
// CheckEditField shows the text; tirlan-batch prints it.

#include <cstdint>
#include <optional>
#include <string>

#include "core/NumberText.h"

enum CheckKind : int { ckIdentifier = 0, ckInteger = 1, ckReal = 2, ckText = 3 };

// A closed interval [low, high], as every count field is checked.
inline constexpr SetBounds kClosedInterval = bfLowerGiven | bfLowerClosed | bfUpperGiven | bfUpperClosed;

// The ranges of the steps and realizations fields and spinners; lab mode lowers the maxima.
struct TCountLimits {
    int StepsMin, StepsMax, IterationsMin, IterationsMax;
};
inline constexpr TCountLimits kNormalLimits{2, 100, 10, 30000};
inline constexpr TCountLimits kLabLimits{2, 8, 10, 1000};

// Each returns the warning when the text fails, nothing when it passes.
// Number texts are read as their first 255 characters.
std::optional<std::string> CheckIdentifierField(const std::string& text, const std::string& fieldName);
std::optional<std::string> CheckIntegerField(const std::string& text, const std::string& fieldName, int32_t low,
                                             int32_t high, SetBounds bounds);
// The integer check's warning by itself, for integers wider than 32 bits.
std::string IntegerFieldWarning(const std::string& fieldName, double low, double high, SetBounds bounds);
std::optional<std::string> CheckRealField(const std::string& text, const std::string& fieldName, double low,
                                          double high, SetBounds bounds);
std::optional<std::string> CheckTextField(const std::string& text, const std::string& fieldName);

// By kind; the integer kind takes the bounds as 32-bit integers, the two other
// kinds ignore them, and an unknown kind passes every text.
std::optional<std::string> CheckFieldText(const std::string& text, const std::string& fieldName, int kind, double low,
                                          double high, SetBounds bounds);
