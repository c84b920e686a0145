/*
 * Serves the terms of lattice points from blocks, tabulating a block only when no copy is at hand.
 * Read cuts a range at block borders and gets each piece from Block, which tries the thread's own
 * map, then the shared store, then tabulates. The store never drops or replaces a block, so the
 * pointers in the thread's map hold as long as the store lives.
 */
#include "engine/PointMassFilterTerms.h"

#include <algorithm>
#include <cmath>
#include <mutex>

void TPointMassTable::Prepare() {
    const int n = Points();
    Width.assign(n, 1e300);
    LogAbsR.resize(n);
    InvAbsG.resize(n);
    for (int i = 0; i < n; ++i) {
        LogAbsR[i] = std::log(std::fabs(R[i]));
        InvAbsG[i] = 1.0 / std::fabs(G[i]);
        if (i == 0 || i + 1 == n) continue;
        const double fSlope = std::fabs(F[i + 1] - F[i - 1]) / (2 * Spacing);
        const double hSlope = std::fabs(H[i + 1] - H[i - 1]) / (2 * Spacing);
        // Divides only where the quotient stays below 1e300: a zero slope fails the test and
        // leaves the huge width, with no division by zero.
        if (fSlope * 1e300 > std::fabs(G[i])) Width[i] = std::min(Width[i], std::fabs(G[i]) / fSlope);
        if (hSlope * 1e300 > std::fabs(R[i])) Width[i] = std::min(Width[i], std::fabs(R[i]) / hSlope);
    }
    if (n > 2) {
        Width[0] = Width[1];
        Width[n - 1] = Width[n - 2];
    }
}

std::size_t TPointMassStore::TKeyHash::operator()(const TKey& key) const {
    const auto [step, level, index] = key;
    return std::hash<int64_t>()(index * 1000003 + static_cast<int64_t>(level) * 7919 + step);
}

const TPointMassStore::TBlock* TPointMassStore::Find(const TKey& key) const {
    std::shared_lock lock(FMutex);
    const auto found = FBlocks.find(key);
    return found == FBlocks.end() ? nullptr : found->second.get();
}

const TPointMassStore::TBlock* TPointMassStore::Keep(const TKey& key, std::unique_ptr<TBlock>& block) {
    std::unique_lock lock(FMutex);
    // Another thread may have kept this block since the caller's Find. The first one must stay, as
    // pointers to it may already be in use.
    if (const auto found = FBlocks.find(key); found != FBlocks.end()) return found->second.get();
    if (FBlocks.size() >= FMaxBlocks) return nullptr;
    return FBlocks.emplace(key, std::move(block)).first->second.get();
}

TPointMassTerms::TPointMassTerms(TTabulate tabulate, bool stepDependent, TPointMassStore& store)
    : FTabulate(std::move(tabulate)), FStepDependent(stepDependent), FStore(store) {}

double TPointMassTerms::Spacing(int level) {
    // Rounds level / 2 down for negative levels too: level -3 gives half -2 and remainder 1, so
    // the spacing is 0.7071 · 4 = 2.83.
    const int half = level >= 0 ? level / 2 : -((1 - level) / 2);
    return std::ldexp(level - 2 * half ? 0.70710678118654752440 : 1.0, -half);
}

void TPointMassTerms::Read(int step, int level, int64_t first, int count, TPointMassTerm* out) {
    if (!FStepDependent) step = 0;
    for (int64_t i = first; i < first + count;) {
        // Rounds down as well: i = -1 lies in block -1 at offset 31, where plain division would
        // give block 0.
        const int64_t index = i >= 0 ? i / kBlock : -((kBlock - 1 - i) / kBlock);
        const TBlock& block = Block(step, level, index);
        const int64_t from = i - index * kBlock;
        const int64_t n = std::min<int64_t>(kBlock - from, first + count - i);
        std::copy(block.Terms + from, block.Terms + from + n, out + (i - first));
        i += n;
    }
}

const TPointMassTerms::TBlock& TPointMassTerms::Block(int step, int level, int64_t index) {
    const TPointMassStore::TKey key{step, level, index};
    if (const auto seen = FSeen.find(key); seen != FSeen.end()) return *seen->second;
    if (const TBlock* kept = FStore.Find(key)) return *FSeen.emplace(key, kept).first->second;
    // One point beyond each end for the central differences of f and h.
    const double spacing = Spacing(level);
    FTabulate(step, static_cast<double>(index * kBlock - 1) * spacing, spacing, kBlock + 2, FTable);
    auto block = std::make_unique<TBlock>();
    const TPointMassTable& t = FTable;
    for (int p = 0; p < kBlock; ++p) {
        const int i = p + 1;
        block->Terms[p] = {t.F[i], t.G[i], t.H[i], t.R[i], t.Width[i], t.LogAbsR[i], t.InvAbsG[i]};
    }
    if (const TBlock* kept = FStore.Keep(key, block)) return *FSeen.emplace(key, kept).first->second;
    // Not entered in FSeen, because the next unkept block frees this one; Read copies its points
    // out before asking for another.
    FUnkept = std::move(block);
    return *FUnkept;
}
