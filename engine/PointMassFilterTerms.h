#pragma once
// The noise terms of a scalar system whose noises enter affinely,
//   x(k+1) = f(x) + g(x)·V,   y(k) = h(x) + r(x)·W,
// on a family of lattices x = i·Spacing(level), i any integer: each posterior
// picks the lattice its width asks for and reads the points it covers, so no
// range is fixed in advance. Points are tabulated on demand in blocks and kept
// for the posteriors that follow. One per thread: the tabulating formulas
// write cells of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

// f, g, h, r tabulated at x(i) = Origin + i·Spacing, i = 0 .. Points() - 1.
struct TPointMassTable {
    double Origin = 0.0;
    double Spacing = 1.0;
    std::vector<double> F, G, H, R;
    // min(|g|/|f'|, |r|/|h'|) at each point (a huge number where both
    // derivatives vanish): the narrowest feature kernel and likelihood give a
    // density near that point.
    std::vector<double> Width;
    std::vector<double> LogAbsR, InvAbsG;

    int Points() const { return static_cast<int>(F.size()); }
    double X(int i) const { return Origin + i * Spacing; }
    // Fills Width (central differences), LogAbsR and InvAbsG from F, G, H, R.
    void Prepare();
};

// The table's columns at one point.
struct TPointMassTerm {
    double F, G, H, R, Width, LogAbsR, InvAbsG;
};

class TPointMassTerms {
public:
    // The prepared table of the given step at count points from origin, or an
    // exception saying why it cannot be had (it passes through the filter).
    using TTabulate = std::function<void(int step, double origin, double spacing, int count, TPointMassTable& table)>;
    // stepDependent: the terms change with the step (otherwise step 0 stands for all).
    TPointMassTerms(TTabulate tabulate, bool stepDependent);

    // 2^(-level/2): consecutive lattices differ by a factor sqrt(2) in spacing.
    static double Spacing(int level);
    // The terms of the step at points first .. first + count - 1 of the level.
    void Read(int step, int level, int64_t first, int count, TPointMassTerm* out);

private:
    static constexpr int kBlock = 32;  // points tabulated together
    struct TBlock {
        TPointMassTerm Terms[kBlock];
    };
    struct TKeyHash {
        std::size_t operator()(const std::tuple<int, int, int64_t>& key) const;
    };

    TTabulate FTabulate;
    bool FStepDependent;
    std::unordered_map<std::tuple<int, int, int64_t>, std::unique_ptr<TBlock>, TKeyHash> FBlocks;
    TPointMassTable FTable;

    const TBlock& Block(int step, int level, int64_t index);
};
