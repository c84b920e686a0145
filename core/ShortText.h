#pragma once
// The stored form of a name or comment: one length byte (0 to 255), then the
// characters in code page 1251, no terminator.

#include <string>

#include "core/Stream.h"

// Reads the length byte and that many characters; returns the length.
// A stream that ends before them is EReadError, and `text` stays as it was.
int ReadShortString(TStream& stream, std::string& text);
// Writes at most the first 255 characters, so the length always fits its byte.
void WriteShortString(TStream& stream, const std::string& text);
