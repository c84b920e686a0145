#pragma once
// A finished text to its destination, an output file (cli/OutputFile.h) at once.
// Throws TOutputError naming the file and the reason.

#include <functional>
#include <optional>
#include <string>

#include "cli/RunOutput.h"

void WriteOutputText(const std::string& target, const std::string& text);

// A run's output that is one text to a target as above.
class TTextOutput : public TRunOutput {
public:
    // The text of the run; nothing when the run leaves nothing to write.
    using TText = std::function<std::optional<std::string>(const TBatchRun&)>;

    TTextOutput(std::string target, TText text) : FTarget(std::move(target)), FText(std::move(text)) {}
    bool TakesStandardOutput() const override { return FTarget == "-"; }
    std::vector<std::filesystem::path> Files() const override;
    void Check() const override;
    void Write(const TBatchRun& run) override;

private:
    std::string FTarget;
    TText FText;
};
