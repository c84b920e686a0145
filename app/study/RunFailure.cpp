/*
 * Turns an exception caught during a run into the warning shown for it, worded from RunTexts() and
 * naming the stage. DescribeRunFailure rethrows the stored exception to choose the words by its
 * type. A syntax error also goes through PositionOf and MarkSyntaxError, and the three arithmetic
 * kinds go through AddFaultPlace, which rethrows the same exception to look for a place. A kind
 * without a handler yields no warning.
 */
#include "app/study/RunFailure.h"

#include <charconv>
#include <new>

#include "app/study/RunTexts.h"
#include "compiler/CompilerErrors.h"
#include "core/TextHelpers.h"
#include "engine/FaultPlace.h"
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
        // One past the end is what sends MarkSyntaxError into its branch that appends the marks.
        return static_cast<int>(text.size()) + 1;
    }
}

// The shortest text that reads back to the same double.
std::string ArgumentText(double x) {
    char buffer[32];
    // to_chars writes no terminating zero, so the end comes from its returned pointer. The longest
    // shortest form of a double takes 24 characters, which the buffer holds.
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

// The filter whose stage this is, in the run or in the validation pass.
int FilterOfStage(const std::string& stage) {
    const TRunTexts& t = RunTexts();
    for (int index = 0; index < kFilterCount; ++index)
        if (stage == t.Filters[index] || stage == t.ValidationFilters[index]) return index;
    return -1;
}

// A fault the engine placed gets the line saying where: the formula with its
// arguments, or the filter whose own arithmetic faulted; at its step and realization.
void AddFaultPlace(std::exception_ptr failure, const std::string& stage, TRunFailure& reported) {
    const TRunTexts& t = RunTexts();
    try {
        // An exception of another type ends in the catch-all below, and the report stays as it
        // was.
        std::rethrow_exception(failure);
    } catch (const EPlacedFault& fault) {
        const TFaultPlace& at = fault.Place;
        TRunFaultPlace place;
        place.Formula = at.Formula;
        // A negative formula index means that no formula was being evaluated, so the stage name
        // has to identify the filter. A stage that belongs to no filter gives -1, and then no line
        // is added.
        place.Filter = at.Formula < 0 ? FilterOfStage(stage) : -1;
        if (at.Step < 0 || (place.Formula < 0 && place.Filter < 0)) return;
        place.Step = at.Step;
        const std::string step = std::to_string(at.Step);
        std::string line = place.Formula >= 0 ? FormatText(t.FaultInFormula, {t.Formulas[place.Formula], step})
                                              : FormatText(t.FaultInFilter, {FilterName(place.Filter), step});
        if (at.Realization >= 0) {
            // The engine counts realizations from 0 and the report from 1, so index 0 is shown as
            // 1. A negative index leaves this part out.
            place.Realization = at.Realization + 1;
            line += FormatText(t.FaultRealization, {std::to_string(*place.Realization)});
        }
        if (place.Formula >= 0 && at.HasArguments)
            for (int a = 0; a < 2; ++a)
                line +=
                    FormatText(t.FaultArgument, {t.FormulaArguments[place.Formula][a], ArgumentText(at.Arguments[a])});
        reported.Message += '\n' + line;
        reported.Place = place;
    } catch (...) {}
}

}  // namespace

std::string MarkSyntaxError(const std::string& text, int position) {
    const TRunTexts& t = RunTexts();
    // Raising a position below 1 also keeps the subtraction further down from wrapping round to a
    // huge index.
    if (position < 1) position = 1;
    // For "abc", position 2 gives "a { b } c", while position 4 leaves the text whole and puts
    // both marks after it. An empty text takes this branch too, so text[at] stays in range.
    if (static_cast<std::size_t>(position) > text.size()) return text + t.MarkOpen + t.MarkClose;
    const std::size_t at = static_cast<std::size_t>(position) - 1;
    return text.substr(0, at) + t.MarkOpen + text[at] + t.MarkClose + text.substr(at + 1);
}

std::optional<TRunFailure> DescribeRunFailure(std::exception_ptr failure, const std::string& stage,
                                              const std::string& formulaText) {
    const TRunTexts& t = RunTexts();
    const auto placed = [&](TRunFailure reported) {
        AddFaultPlace(failure, stage, reported);
        return reported;
    };
    try {
        // The first matching handler wins, so EZeroDivide and EOverflow have to stay ahead of the
        // broader EMathError to keep their own words.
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
        return placed(AtStage(t.ZeroDivide, stage));
    } catch (const EOverflow&) {
        return placed(AtStage(t.Overflow, stage));
    } catch (const EMathError&) {
        return placed(AtStage(t.FloatingPoint, stage));
    } catch (const EAccessViolation&) {
        return AtStage(t.FloatingPoint, stage);
    } catch (const EAbort&) {
        return AtStage(t.FloatingPoint, stage);
    } catch (...) {
        return std::nullopt;
    }
}
