/*
 * Turns axis texts into a grid, and a point's number into the input of one run. ParseSweepAxis
 * reads an axis without knowing the study, Add joins it to the grid within the point limit, and
 * CheckSweepGrid then holds the whole grid against the study's constants and the limits of the
 * counts. Apply relies on that check: it converts counts to int and looks up constants without
 * reporting anything itself. A refused text or grid leaves as TUsageError with a UTF-8 message.
 */
#include "cli/SweepGrid.h"

#include <cmath>

#include "app/study/InputCheck.h"
#include "app/study/RunTexts.h"
#include "cli/BatchOptions.h"
#include "cli/WholeNumber.h"
#include "compiler/TermServices.h"
#include "core/ExactNumber.h"
#include "platform/Cp1251.h"

namespace {

// An end of an axis: "inf" and "nan" read as numbers but span no range.
bool ReadFinite(const std::string& text, double& value) { return ReadWhole(text, value) && std::isfinite(value); }

// Every constant of that name (Latin letters without regard to case, as formulas bind them).
std::vector<TScalar*> ConstantsNamed(const std::string& name, const TSSList& constants) {
    // The pointers refer to objects held by the list, so they are good only while those objects
    // exist.
    std::vector<TScalar*> found;
    const std::string cp1251 = Utf8ToCp1251(name);
    for (int c = 0; c < constants.Count(); ++c)
        if (auto* constant = dynamic_cast<TScalar*>(constants.Items(c));
            constant && SameVariableName(constant->Name(), cp1251))
            found.push_back(constant);
    return found;
}

// Tests every value the axis will take, not just its ends: iterations=100:200:3 gives 100, 150 and
// 200, while 100:200:4 is refused at 133.33…
void CheckCounts(const TSweepAxis& axis) {
    const bool steps = axis.Target == TSweepTarget::stSteps;
    const std::string& field = steps ? RunTexts().StepsField : RunTexts().IterationsField;
    for (int i = 0; i < axis.Count; ++i) {
        const double value = axis.Value(i);
        if (value != std::floor(value))
            throw TUsageError("ось " + axis.Name + ": значение " + ExactNumberText(value) + " не целое");
        // Converting a double outside the range of long long is undefined, so values from 1e9 up
        // in magnitude are not converted and reach the field check as an empty text.
        const std::string text = value < 1e9 && value > -1e9 ? std::to_string(static_cast<long long>(value)) : "";
        const auto warning =
            CheckIntegerField(text, field, steps ? kNormalLimits.StepsMin : kNormalLimits.IterationsMin,
                              steps ? kNormalLimits.StepsMax : kNormalLimits.IterationsMax, kClosedInterval);
        if (warning) throw TUsageError("ось " + axis.Name + ": " + Cp1251ToUtf8(*warning));
    }
}

}  // namespace

double TSweepAxis::Value(int index) const {
    // Taken first so that a Count of 1 never reaches the divisions by Count - 1 below.
    if (index == 0) return From;
    // Returned as given, so rounding cannot move the last value off the end.
    if (index == Count - 1) return To;
    const double span = To - From;
    // Ends of opposite sign near the double range: their difference overflows, the weighted sum does not.
    if (std::isinf(span)) {
        // For -1e308:1e308:5 the span would be 2e308; index 1 gives t = 0.25 and the value -5e307.
        const double t = static_cast<double>(index) / (Count - 1);
        return From * (1 - t) + To * t;
    }
    // Multiplying before dividing keeps round steps round: 0:1:11 at index 3 is 3 / 10, not three
    // times a rounded 0.1.
    return From + span * index / (Count - 1);
}

std::string TSweepAxis::Text() const {
    return Name + "=" + ExactNumberText(From) + ":" + ExactNumberText(To) + ":" + std::to_string(Count);
}

// "A=0:2:5" splits into the name "A" and the range "0:2:5", whose colons at 1 and 3 separate the
// three numbers. FROM may exceed TO, which gives a falling axis.
TSweepAxis ParseSweepAxis(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) throw TUsageError("ось «" + text + "»: нужен вид ИМЯ=ОТ:ДО:ЧИСЛО");
    TSweepAxis axis;
    axis.Name = text.substr(0, equals);
    // Compared exactly, unlike constants' names: "Steps" stays a constant's name.
    if (axis.Name == "iterations") axis.Target = TSweepTarget::stIterations;
    if (axis.Name == "steps") axis.Target = TSweepTarget::stSteps;
    const std::string range = text.substr(equals + 1);
    // Without a first colon the search starts at npos and finds nothing, so both positions are
    // npos. A third colon stays in the count's text and makes it unreadable as a number.
    const std::size_t first = range.find(':'), second = range.find(':', first == std::string::npos ? first : first + 1);
    if (first == std::string::npos || second == std::string::npos)
        throw TUsageError("ось «" + text + "»: нужен вид ИМЯ=ОТ:ДО:ЧИСЛО");
    const std::string from = range.substr(0, first), to = range.substr(first + 1, second - first - 1),
                      count = range.substr(second + 1);
    if (!ReadFinite(from, axis.From)) throw TUsageError("ось " + axis.Name + ": начало «" + from + "» не число");
    if (!ReadFinite(to, axis.To)) throw TUsageError("ось " + axis.Name + ": конец «" + to + "» не число");
    if (!ReadWhole(count, axis.Count) || axis.Count < 1)
        throw TUsageError("ось " + axis.Name + ": число значений «" + count + "» должно быть целым от 1");
    if (axis.Count > MaxSweepPoints)
        throw TUsageError("ось " + axis.Name + ": больше " + std::to_string(MaxSweepPoints) + " значений");
    return axis;
}

void TSweepGrid::Add(TSweepAxis axis) {
    // Each count is at most MaxSweepPoints, so the product cannot overflow before it is refused.
    if (PointCount() * axis.Count > MaxSweepPoints)
        throw TUsageError("в сетке больше " + std::to_string(MaxSweepPoints) + " точек");
    // Reached only after the limit check, so a refused axis leaves the grid as it was.
    Axes.push_back(std::move(axis));
}

long long TSweepGrid::PointCount() const {
    // An empty product is 1: a grid without axes has one point, the study as it stands.
    long long count = 1;
    for (const TSweepAxis& axis : Axes) count *= axis.Count;  // Add keeps it small
    return count;
}

std::vector<double> TSweepGrid::PointValues(long long point) const {
    std::vector<double> values(Axes.size());
    // Peels the point's number apart from the last axis, as digits with a base per axis. With
    // counts 2 and 3, point 4 gives 4 % 3 = 1 for the last axis, then 4 / 3 = 1 for the first.
    // Counts must be at least 1, or the remainder divides by zero.
    for (std::size_t a = Axes.size(); a-- > 0;) {
        values[a] = Axes[a].Value(static_cast<int>(point % Axes[a].Count));
        point /= Axes[a].Count;
    }
    return values;
}

void TSweepGrid::Apply(long long point, TStudyInput& study, TSSList& constants) const {
    const std::vector<double> values = PointValues(point);
    for (std::size_t a = 0; a < Axes.size(); ++a) {
        switch (Axes[a].Target) {
            case TSweepTarget::stIterations: study.Iterations = static_cast<int>(values[a]); break;
            case TSweepTarget::stSteps: study.Steps = static_cast<int>(values[a]); break;
            case TSweepTarget::stConstant:
                // Every match is set, so constants sharing the name cannot keep different values.
                for (TScalar* constant : ConstantsNamed(Axes[a].Name, constants)) constant->Value = values[a];
                break;
        }
    }
}

void CheckSweepGrid(const TSweepGrid& grid, const TSSList& constants) {
    for (std::size_t a = 0; a < grid.Axes.size(); ++a) {
        const TSweepAxis& axis = grid.Axes[a];
        // Two axes on one target would overwrite each other in Apply. Counts clash by target,
        // constants by the name comparison used for the lookup, so "A" and "a" are the same axis.
        for (std::size_t b = 0; b < a; ++b)
            if (grid.Axes[b].Target == axis.Target &&
                (axis.Target != TSweepTarget::stConstant ||
                 SameVariableName(Utf8ToCp1251(grid.Axes[b].Name), Utf8ToCp1251(axis.Name))))
                throw TUsageError("ось " + axis.Name + " задана дважды");
        if (axis.Target == TSweepTarget::stConstant && ConstantsNamed(axis.Name, constants).empty()) {
            std::string known;
            for (int c = 0; c < constants.Count(); ++c)
                if (auto* constant = dynamic_cast<TScalar*>(constants.Items(c)))
                    known += (known.empty() ? "" : ", ") + Cp1251ToUtf8(constant->Name());
            throw TUsageError("ось " + axis.Name + ": в исследовании нет такой константы (" +
                              (known.empty() ? "констант нет" : "константы: " + known) +
                              "; кроме констант — iterations и steps)");
        }
        if (axis.Target != TSweepTarget::stConstant) CheckCounts(axis);
    }
}
