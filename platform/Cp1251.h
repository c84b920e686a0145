#pragma once
// Code page 1251 is the system's inner text form; UTF-8 is spoken only at the
// edges (widgets, terminal). Characters that 1251 cannot hold become '?'.

#include <string>
#include <string_view>

std::string Utf8ToCp1251(std::string_view utf8);
std::string Cp1251ToUtf8(std::string_view cp1251);

// The system's own texts are written in UTF-8 in the sources; this gives their
// code page 1251 form.
inline std::string Cp1251(std::string_view utf8) { return Utf8ToCp1251(utf8); }
