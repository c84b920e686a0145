/*
 * Hands a run's text to an output file and commits it.
 */
#include "cli/OutputText.h"

#include "cli/OutputFile.h"

void WriteOutputText(const std::string& target, const std::string& text) {
    TOutputFile output(target);
    output.Append(text);
    output.Commit();
}

std::vector<std::filesystem::path> TTextOutput::Files() const {
    if (FTarget == "-") return {};
    return {FTarget};
}

void TTextOutput::Check() const { CheckOutputWritable(FTarget); }

void TTextOutput::Write(const TBatchRun& run) {
    // The target is opened only once the text exists, so a run without one leaves it untouched.
    if (const std::optional<std::string> text = FText(run)) WriteOutputText(FTarget, *text);
}
