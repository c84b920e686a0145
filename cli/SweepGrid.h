#pragma once
// The grid of a sweep: axes NAME=FROM:TO:COUNT, each COUNT values from FROM to
// TO at equal spacing (FROM alone for COUNT 1), and their product. Points are
// numbered from 0 with the last axis running fastest. NAME is a constant of
// the study, or one of the counts: "iterations" and "steps" always mean them.

#include <string>
#include <vector>

#include "app/study/Study.h"
#include "core/Objects.h"

inline constexpr long long MaxSweepPoints = 100000;

enum class TSweepTarget { stConstant, stIterations, stSteps };

struct TSweepAxis {
    std::string Name;  // as typed (UTF-8)
    TSweepTarget Target = TSweepTarget::stConstant;
    double From = 0, To = 0;
    int Count = 1;

    double Value(int index) const;
    // "Name=FROM:TO:COUNT" with the numbers in their exact form: the same for the same axis.
    std::string Text() const;
};

// Reads one --sweep value; throws TUsageError naming what is wrong with it.
TSweepAxis ParseSweepAxis(const std::string& text);

struct TSweepGrid {
    std::vector<TSweepAxis> Axes;

    // Throws TUsageError when the grid would have more than MaxSweepPoints points.
    void Add(TSweepAxis axis);
    long long PointCount() const;
    // The value of each axis at the point.
    std::vector<double> PointValues(long long point) const;
    // Puts the point's values into the study and its constants.
    void Apply(long long point, TStudyInput& study, TSSList& constants) const;
};

// Checks the axes against the study: every name a constant of it or a count,
// no axis twice, counts whole and in the spinners' ranges. Throws TUsageError.
void CheckSweepGrid(const TSweepGrid& grid, const TSSList& constants);
