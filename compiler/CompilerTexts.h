#pragma once
// Every message of the compiler, in code page 1251.

#include <string>

std::string SyntaxErrorText(int position);  // "Синтаксическая ошибка (7)."
std::string MissingArgumentText(const std::string& name);
std::string UnknownFunctionText(const std::string& name);
std::string UnassignedVariableText(const std::string& name);
std::string IncompleteTreeText();
std::string CellOutOfReachText(const std::string& name);
std::string ExecutableMemoryText();
std::string UntranslatableCodeText(int offset);
