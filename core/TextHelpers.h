#pragma once
// Small text functions shared by several subsystems. Texts are code page 1251
// bytes; every comparison is on byte values.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The short text form of streams lives with the streams.
#include "core/ShortText.h"

// A Latin letter or '_' first, then Latin letters, digits and '_'.
bool IsIdentifier(const std::string& text);
// The same, with the Cyrillic letters 'А'..'я' (bytes 192..255) counted as letters.
bool IsCyrillicIdentifier(const std::string& text);

std::string ReplaceChar(const std::string& text, char find, char put);

// The whole number strictly between the first '(' and the first ')' of a
// syntax error message; EConvertError when there is none.
int32_t SyntaxErrorPosition(const std::string& message);

// The first `maxLength` characters followed by `suffix` when the text is
// longer; otherwise the text itself.
std::string ShortenText(const std::string& text, const std::string& suffix, int maxLength);

// Puts the arguments, already in text form, in place of the format's
// conversions (%s, %d, %1.15f, ...) in order; a conversion left without an
// argument stays as it is. Texts may hold any byte, NUL included.
std::string FormatText(std::string_view format, std::initializer_list<std::string> args);
