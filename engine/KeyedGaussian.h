#pragma once
// Gaussian draws addressed by a key instead of taken from a sequence: draw n
// of (seed, sample, realization, step, stream) is the same double whoever
// computes it, in whatever order, on whatever thread. The particle filter
// needs about 3·10^11 draws in a full-size run, past the period of the run's
// generator, and must leave that generator's state alone.
//
// The bits come from the counter-based Philox4x32-10 block function: key
// (seed, sample), counter (realization, step, n / 2, stream). One block gives
// two uniforms and, by the Box-Muller transform, draws 2m and 2m + 1; the
// transform runs over whole batches with the vector form's logarithm, square
// root, sine and cosine, which give the same doubles on every processor.

#include <array>
#include <cstdint>

// Which realizations a draw belongs to.
// Measured: the series a finished run's filters are applied to, one per realization.
enum class TDrawSample : uint32_t { Training = 0, Validation = 1, Measured = 2 };

struct TDrawKey {
    uint32_t Seed = 0;
    TDrawSample Sample = TDrawSample::Training;
    uint32_t Realization = 0;
    uint32_t Step = 0;
    uint32_t Stream = 0;  // independent sequences of one realization and step
};

// The Philox4x32-10 block of counter under key.
std::array<uint32_t, 4> Philox4x32(std::array<uint32_t, 4> counter, std::array<uint32_t, 2> key);

// The words of blocks first .. first + count - 1 of key (count at most
// kKeyedBlockBatch), word w of block first + i at words[w][i]: eight blocks at
// a time where the processor has AVX2, the words Philox4x32 gives one by one.
inline constexpr int kKeyedBlockBatch = 256;
using TBlockWords = uint32_t[4][kKeyedBlockBatch];
void KeyedBlocks(const TDrawKey& key, uint32_t first, int count, TBlockWords& words);

// Standard Gaussian draws first .. first + count - 1 of key into out.
void FillKeyedGaussians(const TDrawKey& key, uint32_t first, int count, double* out);

// Uniform n of key in [0, 1), 53 bits.
double KeyedUniform(const TDrawKey& key, uint32_t n);
