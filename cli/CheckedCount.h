#pragma once
// A count typed on the command line, checked as the window checks its field.

#include <cstdint>
#include <string>

// The value of text (UTF-8); TUsageError with the field's own warning when it is not a whole number in [low, high].
int CheckedCount(const std::string& text, const std::string& fieldName, int32_t low, int32_t high);

// "what (low..high)" for the help.
std::string CountHelp(const std::string& what, int low, int high);
