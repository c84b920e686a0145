#pragma once
// The filters as the command line and the JSON name them, in run order.

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 5> FilterKeys = {"AOF", "MAOF", "DUOF", "FOS", "MFOS"};

// 0..4 for a key in any letter case, -1 otherwise.
int FilterIndexByKey(const std::string& key);
