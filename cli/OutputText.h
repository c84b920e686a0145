#pragma once
// A finished text to its destination: standard output for "-", otherwise the
// file, replaced whole (platform/FileReplace.h) so that a failure leaves no
// half-written file. Throws TOutputError naming the file and the reason.

#include <string>

void WriteOutputText(const std::string& target, const std::string& text);
