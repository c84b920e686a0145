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
#include <shared_mutex>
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

// Tabulated terms, kept for all threads: each point is tabulated once,
// whichever thread first needs it, and stays while the store lives.
class TPointMassStore {
public:
    static constexpr int kBlock = 32;  // points tabulated together
    struct TBlock {
        TPointMassTerm Terms[kBlock];
    };
    using TKey = std::tuple<int, int, int64_t>;  // step, level, block index
    struct TKeyHash {
        std::size_t operator()(const TKey& key) const;
    };
    // maxBlocks: blocks kept at most (about 1.8 kB each); past them, blocks
    // are tabulated again wherever they are needed.
    explicit TPointMassStore(std::size_t maxBlocks) : FMaxBlocks(maxBlocks) {}

    const TBlock* Find(const TKey& key) const;
    // The block kept under the key: the one given (taken from the caller), or
    // one another thread kept first (the same values); null, leaving the
    // caller its block, when the store is full.
    const TBlock* Keep(const TKey& key, std::unique_ptr<TBlock>& block);

private:
    std::size_t FMaxBlocks;
    mutable std::shared_mutex FMutex;
    std::unordered_map<TKey, std::unique_ptr<TBlock>, TKeyHash> FBlocks;
};

class TPointMassTerms {
public:
    // The prepared table of the given step at count points from origin, or an
    // exception saying why it cannot be had (it passes through the filter).
    using TTabulate = std::function<void(int step, double origin, double spacing, int count, TPointMassTable& table)>;
    // stepDependent: the terms change with the step (otherwise step 0 stands
    // for all). tabulate: this thread's own formulas; store: shared by the threads.
    TPointMassTerms(TTabulate tabulate, bool stepDependent, TPointMassStore& store);

    // 2^(-level/2): consecutive lattices differ by a factor sqrt(2) in spacing.
    static double Spacing(int level);
    // The terms of the step at points first .. first + count - 1 of the level.
    void Read(int step, int level, int64_t first, int count, TPointMassTerm* out);

private:
    using TBlock = TPointMassStore::TBlock;
    static constexpr int kBlock = TPointMassStore::kBlock;

    TTabulate FTabulate;
    bool FStepDependent;
    TPointMassStore& FStore;
    // The store's blocks this thread has seen, found again without a lock.
    std::unordered_map<TPointMassStore::TKey, const TBlock*, TPointMassStore::TKeyHash> FSeen;
    std::unique_ptr<TBlock> FUnkept;  // the last block a full store did not take
    TPointMassTable FTable;

    const TBlock& Block(int step, int level, int64_t index);
};
