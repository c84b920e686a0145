// tirlan-batch: studies from the command line, sharing the run with the window.

#include <iostream>

#include "cli/Commands.h"
#include "cli/StandardOutput.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

int RunCommand(int argc, char** argv) {
    try {
        // Parsed inside the try, so a bad command line is reported through the handlers below.
        TBatchRequest request = ParseCommandLine(argc, argv);
        switch (request.Mode) {
            case TBatchMode::bmHelp: PrintHelp(std::cout); return esDone;
            case TBatchMode::bmVersion: PrintVersion(std::cout); return esDone;
            case TBatchMode::bmGuide: return RunGuideCommand();
            case TBatchMode::bmFormula: return RunFormulaCommand(request);
            case TBatchMode::bmDerive: return RunDeriveCommand(request);
            case TBatchMode::bmMerge: return RunMergeCommand(request);
            case TBatchMode::bmRun:
                // A request for a part goes to the sweep even without axes.
                return request.Sweep.Axes.empty() && !request.SweepPart ? RunStudyCommand(request)
                                                                        : RunSweepCommand(request);
        }
    } catch (const TUsageError& e) {
        // Usage errors have their own handler because they return their own exit code; their text
        // is already UTF-8, while Exception carries code page 1251 and is converted.
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esUsage;
    } catch (const Exception& e) {
        std::cerr << "tirlan-batch: " << Cp1251ToUtf8(e.Message()) << '\n';
        return esFailed;
    } catch (const std::exception& e) {
        std::cerr << "tirlan-batch: " << e.what() << '\n';
        return esFailed;
    }
    // Reached only when the mode matches none of the cases, since each case and handler returns.
    return esFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the command so that the streams are prepared when it first writes. The
    // command's code then passes through FinishStandardOutput, whose result is the exit code.
    PrepareStandardStreams();
    return FinishStandardOutput(RunCommand(argc, argv));
}
