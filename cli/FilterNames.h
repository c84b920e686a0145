#pragma once
// The filters as the command line and the JSON name them, in run order.

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 5> FilterKeys = {"AOF", "MAOF", "DUOF", "FOS", "MFOS"};
// The optimal-filter bound's key, and its table's number after the five.
inline constexpr std::string_view OptimalKey = "OPT";
inline constexpr int OptimalTable = 5;

// 0..4 for a key in any letter case, OptimalTable for OptimalKey, -1 otherwise.
int FilterIndexByKey(const std::string& key);
