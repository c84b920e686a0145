#pragma once

#include <string>

// 17 significant digits, "." as separator whatever the locale: reads back to the same double.
std::string ExactNumberText(double x);
