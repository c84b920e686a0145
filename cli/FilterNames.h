#pragma once
// The filters as the command line and the JSON name them, in run order.

#include <string>

#include "app/study/FilterKeys.h"

// The optimal-filter bound's table number after the five.
inline constexpr int OptimalTable = 5;

// 0..4 for a key in any letter case, OptimalTable for OptimalKey, -1 otherwise.
int FilterIndexByKey(const std::string& key);
