/*
 * Turns a caught exception into the warning shown for a run. DescribeRunFailure rethrows it to
 * sort it by type and joins a message head, the words of AtStage and the stage name; for a syntax
 * error it also adds a second line, the formula marked by MarkSyntaxError.
 */
#include "app/study/RunFailure.h"

#include <new>

#include "app/study/RunTexts.h"
#include "compiler/CompilerErrors.h"
#include "core/TextHelpers.h"
#include "platform/Exceptions.h"

namespace {

TRunFailure AtStage(const std::string& head, const std::string& stage) {
    return {stage, head + RunTexts().AtStage + stage};
}

// A syntax message without a readable position still gets its marks, at the end.
int PositionOf(const ESyntaxError& error, const std::string& text) {
    try {
        return SyntaxErrorPosition(error.Message());
    } catch (const EConvertError&) {
        // One past the end is what MarkSyntaxError takes as beyond the text: for a formula of 4
        // characters this is 5.
        return static_cast<int>(text.size()) + 1;
    }
}

}  // namespace

std::string MarkSyntaxError(const std::string& text, int position) {
    const TRunTexts& t = RunTexts();
    // Positions below 1 mark the first character. For "a+b", position 2 gives "a { + } b" and
    // position 4 puts both marks after the b.
    if (position < 1) position = 1;
    if (static_cast<std::size_t>(position) > text.size()) return text + t.MarkOpen + t.MarkClose;
    const std::size_t at = static_cast<std::size_t>(position) - 1;
    return text.substr(0, at) + t.MarkOpen + text[at] + t.MarkClose + text.substr(at + 1);
}

std::optional<TRunFailure> DescribeRunFailure(std::exception_ptr failure, const std::string& stage,
                                              const std::string& formulaText) {
    const TRunTexts& t = RunTexts();
    try {
        // Handlers are tried from the top, so the kinds with their own words stand before
        // EMathError, which takes the remaining arithmetic faults.
        std::rethrow_exception(failure);
    } catch (const EVariableUnassigned& e) {
        return AtStage(e.Message(), stage);
    } catch (const EFunctionUnknown& e) {
        return AtStage(e.Message(), stage);
    } catch (const ETreeNotBuild& e) {
        return AtStage(e.Message(), stage);
    } catch (const ESyntaxError& e) {
        TRunFailure reported = AtStage(e.Message(), stage);
        reported.Message += '\n' + MarkSyntaxError(formulaText, PositionOf(e, formulaText));
        return reported;
    } catch (const EOutOfMemory&) {
        return AtStage(t.OutOfMemory, stage);
    } catch (const std::bad_alloc&) {
        return AtStage(t.OutOfMemory, stage);
    } catch (const EZeroDivide&) {
        return AtStage(t.ZeroDivide, stage);
    } catch (const EOverflow&) {
        return AtStage(t.Overflow, stage);
    } catch (const EMathError&) {
        return AtStage(t.FloatingPoint, stage);
    } catch (const EAccessViolation&) {
        return AtStage(t.FloatingPoint, stage);
    } catch (const EAbort&) {
        return AtStage(t.FloatingPoint, stage);
    } catch (...) {
        return std::nullopt;
    }
}
