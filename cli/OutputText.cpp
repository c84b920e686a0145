/*
 * Sends a finished text to standard output or a file, turning a platform Exception from the file
 * replacement into a TOutputError with UTF-8 text.
 */
#include "cli/OutputText.h"

#include <iostream>

#include "cli/StandardOutput.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"
#include "platform/FileReplace.h"

void WriteOutputText(const std::string& target, const std::string& text) {
    if (target == "-") {
        std::cout << text;
        FlushStandardOutput();
        return;
    }
    try {
        ReplaceFile(target, text);
    } catch (const Exception& e) {
        throw TOutputError(Cp1251ToUtf8(e.Message()));
    }
}

std::vector<std::filesystem::path> TTextOutput::Files() const {
    if (FTarget == "-") return {};
    return {FTarget};
}

void TTextOutput::Write(const TBatchRun& run) {
    // An empty optional leaves an existing target untouched; an empty string would still be
    // written.
    if (const std::optional<std::string> text = FText(run)) WriteOutputText(FTarget, *text);
}
