#pragma once
// A destination of a finished run (the table, a JSON file, ...). Each gets the
// study as run and either complete results or the failure.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/study/ModellingRun.h"
#include "app/study/Study.h"

struct TBatchRun {
    const TStudyInput& Study;
    const TSSList& Constants;
    const TModellingResults& Results;  // complete when Failure is empty
    const std::optional<TRunFailure>& Failure;
};

class TRunOutput {
public:
    virtual ~TRunOutput() = default;
    // True when this output writes to standard output (the table then stays away).
    virtual bool TakesStandardOutput() const = 0;
    // The files it would write, so that none of them is an input of the run.
    virtual std::vector<std::filesystem::path> Files() const { return {}; }
    // Throws TOutputError when it is plain before the run that the destination
    // cannot be written (a file the user may not write).
    virtual void Check() const {}
    // Throws TOutputError when the destination cannot be written.
    virtual void Write(const TBatchRun& run) = 0;
};

// The destination could not be written: the message (UTF-8) goes to standard error, exit status 2.
class TOutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
