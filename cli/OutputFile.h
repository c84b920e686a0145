#pragma once
// An output being written: standard output for "-", otherwise a file that is
// replaced whole once it is complete (platform/FileReplace.h), so that a
// failure or a kill at any moment leaves the earlier file as it was. A file
// the user may not write is refused when it is opened, as the shell refuses
// it. Each step throws TOutputError naming the file and the reason.

#include <optional>
#include <string>
#include <string_view>

#include "platform/FileReplace.h"

// Throws TOutputError for an existing file the user may not write.
void CheckOutputWritable(const std::string& target);

class TOutputFile {
public:
    explicit TOutputFile(const std::string& target);
    void Append(std::string_view text);
    // Puts the whole in place (or flushes standard output).
    void Commit();

private:
    std::optional<TFileReplacement> FFile;  // none for standard output
};
