/*
 * Builds the messages by joining converted literals with names and numbers. Names are appended
 * unconverted, so callers must pass them in code page 1251 already; digits and ASCII punctuation
 * are the same bytes there.
 */
#include "compiler/CompilerTexts.h"

#include "platform/Cp1251.h"

std::string SyntaxErrorText(int position) {
    return Cp1251("Синтаксическая ошибка (") + std::to_string(position) + ").";
}

// The name "foo" ends the message as "foo(.).", the dot standing for the argument.
std::string MissingArgumentText(const std::string& name) { return Cp1251("Не определен аргумент ") + name + "(.)."; }

std::string UnknownFunctionText(const std::string& name) { return Cp1251("Неизвестная функция ") + name + "(.)."; }

std::string UnassignedVariableText(const std::string& name) {
    return Cp1251("Переменная ") + name + Cp1251(" не определена.");
}

std::string IncompleteTreeText() { return Cp1251("Синтаксическая ошибка."); }

std::string CellOutOfReachText(const std::string& name) {
    return Cp1251("Ячейка переменной ") + name + Cp1251(" недоступна скомпилированному коду.");
}

std::string ExecutableMemoryText() { return Cp1251("Недостаточно памяти для скомпилированного кода формулы."); }

std::string UntranslatableCodeText(int offset) {
    return Cp1251("Недопустимая команда в коде формулы (смещение ") + std::to_string(offset) + ").";
}
