/*
 * Picks a run's starting seed and reads one from typed text.
 */
#include "app/study/RunSeed.h"

#include <charconv>

#include "app/study/InputCheck.h"
#include "app/study/RunTexts.h"
#include "engine/Random.h"

uint32_t ChooseSeed(const TStudyInput& input) {
    if (input.Seed) return *input.Seed;
    if (input.Fixing) return 0;
    RandomizeFromClock();
    // The clock's value is returned so that the run can be repeated.
    return RandomState;
}

std::optional<uint32_t> SeedFromText(const std::string& text) {
    // Ten digits are the length of 4294967295; the 64-bit value holds even 9999999999, so the
    // range test sees it unwrapped.
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::string SeedWarning() { return IntegerFieldWarning(RunTexts().SeedField, 0, UINT32_MAX, kClosedInterval); }
