#pragma once
// The command line of tirlan-batch. Every option lives in a file of its own and
// registers itself (RegisterBatchOption) with what it takes, its help line and
// what it does to the request; main parses against the registered set, so an
// option is added by adding its file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/study/StructureDerivation.h"
#include "cli/RunOutput.h"
#include "cli/SweepGrid.h"
#include "engine/FormulaEngine.h"

enum class TBatchMode { bmRun, bmFormula, bmDerive, bmMerge, bmHelp, bmVersion, bmGuide };

// What the command line asks for. Texts as typed (UTF-8).
struct TBatchRequest {
    TBatchMode Mode = TBatchMode::bmRun;
    std::optional<std::filesystem::path> StudyFile;
    std::optional<int> Steps, Iterations;  // overrides, already checked like the window's fields
    std::optional<bool> Fixing;
    int Threads = 0;  // --threads: 1..256; 0 every core the process may use
    std::optional<uint32_t> Seed;
    std::optional<TFormulaEngine> Engine;  // --engine: overrides the study's
    bool Validation = false;
    std::optional<int> ValidationIterations;  // already checked like the realizations field
    std::string FormulaText;
    std::vector<std::pair<std::string, std::string>> Settings;  // --set NAME=VALUE, in order
    // Where a finished run goes besides the table; the table is printed unless
    // an output takes standard output.
    std::vector<std::unique_ptr<TRunOutput>> Outputs;
    int TableFilter = -1;          // -1: all five filters' criteria; 0..4 one filter in full; OptimalTable the bound's;
                                   // ReferenceTables + j a reference filter's
    bool Optimal = false;          // --optimal: the optimal-filter bound after the five filters
    bool References = false;       // --references: the reference filters after the bound
    std::optional<int> Particles;  // --particles M: the particle filter's particles
    bool Consistency = false;      // --consistency: the five filters' own variance and ANEES in the JSON
    std::optional<std::string> CsvTarget, JsonTarget;  // --csv, --json: a sweep writes its own forms there
    std::optional<std::filesystem::path> ApplySeries;  // --apply: measured series for the run's filters
    std::optional<std::string> EstimatesTarget;        // --estimates: their estimates
    TSweepGrid Sweep;                                  // --sweep: no axes for a single run
    std::optional<std::pair<int, int>> SweepPart;      // --sweep-part I/N
    std::optional<TDerivation> Derivation;             // --derive, --structure: the method
    std::string MergeTarget;                           // --merge OUT.csv PART.csv...
    std::vector<std::string> MergeParts;
};

// Bad usage: the message (UTF-8) goes to standard error, the exit status is 2.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TBatchOption {
    std::string Name;      // "--steps"
    std::string Argument;  // shown in the help, e.g. "N"; empty for an option without a value
    std::string Help;      // one line, UTF-8
    TBatchMode Mode;       // the command it belongs to; Help and Version options stand alone
    int Order;             // position in the help
    std::function<void(TBatchRequest&, const std::string& value)> Apply;  // throws TUsageError
    // The value may be left out: then only "--name=value" or a next argument
    // that is a whole number of digits gives one ("3study.sfd" is a study file).
    bool ValueOptional = false;
    // Its output has no form for the many points of a sweep: refused with --sweep.
    bool SingleRunOnly = false;
};

// For a static initialiser in the option's own file: returns true.
bool RegisterBatchOption(TBatchOption option);
std::vector<const TBatchOption*> BatchOptionsInHelpOrder();

// Reads argv[1..]: options with their values and at most one study file, or
// with --merge the part files, before it or after it.
// Throws TUsageError for unknown options, missing values, options of another
// command, a second study file and single-run options in a sweep.
TBatchRequest ParseCommandLine(int argc, const char* const* argv);
