#pragma once
// JSON text pieces (UTF-8): a quoted string and an exact number.

#include <string>

std::string JsonString(const std::string& utf8);
// JSON has no NaN or infinity; a run never leaves them, but the output stays valid if it did.
std::string JsonNumber(double x);
