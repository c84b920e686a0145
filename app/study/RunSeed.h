#pragma once
// The seed of a run: where the generator starts. Every run knows it, so that a
// run seeded from the clock can be run again exactly.

#include <cstdint>
#include <optional>
#include <string>

#include "app/study/Study.h"

// The seed given with the study, else 0 with fixing on, else the clock's value.
uint32_t ChooseSeed(const TStudyInput& input);

// A seed as typed: decimal digits for 0 ... 4294967295. Nothing otherwise.
std::optional<uint32_t> SeedFromText(const std::string& text);
// The field check's warning for a seed that SeedFromText refuses (CP1251).
std::string SeedWarning();
