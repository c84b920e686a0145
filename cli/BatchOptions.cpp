/*
 * Keeps the table of command-line options and turns an argument list into a TBatchRequest. Each
 * option brings its own Apply callback, so the parser handles names and the presence of values
 * while the callbacks store them. Parsing first goes left to right, applying options and
 * collecting plain arguments, then checks combinations once the mode and sweep are final. Misuse
 * is reported by throwing TUsageError.
 */
#include "cli/BatchOptions.h"

#include <algorithm>

namespace {

// Created on first use, so static initialisers in other files can register options whatever order
// they run in.
std::vector<TBatchOption>& Registry() {
    static std::vector<TBatchOption> options;
    return options;
}

const TBatchOption* FindOption(const std::string& name) {
    for (const TBatchOption& option : Registry())
        if (option.Name == name) return &option;
    return nullptr;
}

// A lone "-" counts as a plain argument.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

bool LooksLikeNumber(const std::string& arg) {
    return !arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos;
}

// The option that chose a command other than the run.
const char* ModeOption(TBatchMode mode) {
    return mode == TBatchMode::bmMerge ? "--merge" : mode == TBatchMode::bmDerive ? "--derive" : "--formula";
}

}  // namespace

// The result lets a namespace-scope constant make the call as its initialiser.
bool RegisterBatchOption(TBatchOption option) {
    Registry().push_back(std::move(option));
    return true;
}

// The pointers lead into the table, so a later registration may invalidate them. Options of equal
// Order keep their registration order.
std::vector<const TBatchOption*> BatchOptionsInHelpOrder() {
    std::vector<const TBatchOption*> options;
    for (const TBatchOption& option : Registry()) options.push_back(&option);
    std::stable_sort(options.begin(), options.end(),
                     [](const TBatchOption* a, const TBatchOption* b) { return a->Order < b->Order; });
    return options;
}

TBatchRequest ParseCommandLine(int argc, const char* const* argv) {
    TBatchRequest request;
    std::vector<const TBatchOption*> used;
    // The study file or, with --merge anywhere on the line, the parts.
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!LooksLikeOption(arg)) {
            files.push_back(arg);
            continue;
        }
        // "--name value" or "--name=value".
        const std::size_t equals = arg.find('=');
        // Without "=" the whole argument is the name. "--steps=5" splits at index 7 into "--steps"
        // and "5"; any further "=" stays in the value.
        const std::string name = arg.substr(0, equals);
        const TBatchOption* option = FindOption(name);
        if (!option) throw TUsageError("неизвестный параметр «" + name + "» (список: tirlan-batch --help)");
        std::string value;
        if (option->Argument.empty()) {
            if (equals != std::string::npos) throw TUsageError("параметр " + name + " не принимает значения");
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (option->ValueOptional) {
            // Only a digits-only argument is taken, so a study file after such an option is still
            // read as the file.
            if (i + 1 < argc && LooksLikeNumber(argv[i + 1])) value = argv[++i];
        } else if (i + 1 < argc) {
            // Taken even when it starts with "-", which is what lets "--estimates -" work.
            value = argv[++i];
        } else {
            throw TUsageError("параметру " + name + " нужно значение " + option->Argument);
        }
        option->Apply(request, value);
        used.push_back(option);
    }
    if (!request.MergeTarget.empty()) {  // --merge was given, before the parts or after them
        request.MergeParts = files;
    } else if (!files.empty()) {
        if (files.size() > 1) throw TUsageError("лишний аргумент «" + files[1] + "»: файл исследования уже задан");
        request.StudyFile = files.front();
    }

    // These modes skip the combination checks below, though an unknown option has already thrown.
    if (request.Mode == TBatchMode::bmHelp || request.Mode == TBatchMode::bmVersion ||
        request.Mode == TBatchMode::bmGuide)
        return request;
    // Waits for the final mode, so "--apply" is refused with "--formula" whichever comes first.
    for (const TBatchOption* option : used)
        if (option->Mode != request.Mode)
            throw TUsageError(request.Mode == TBatchMode::bmRun
                                  ? "параметр " + option->Name + " действует только вместе с --formula"
                                  : "параметр " + option->Name + " не сочетается с " + ModeOption(request.Mode));
    if (request.Mode == TBatchMode::bmFormula && request.StudyFile)
        throw TUsageError("файл исследования не сочетается с --formula");
    if (!request.Sweep.Axes.empty())
        for (const TBatchOption* option : used)
            if (option->SingleRunOnly) throw TUsageError("параметр " + option->Name + " не сочетается с --sweep");
    return request;
}
