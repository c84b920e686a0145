#pragma once
// The filters as the command line and the JSON name them, in run order: the
// keys of engine/FilterTable.h, then the bound's.

#include <string>
#include <string_view>

#include "app/study/FilterKeys.h"

// The optimal-filter bound's table number after the five.
inline constexpr int OptimalTable = 5;

// The reference filters' table numbers after the bound's: ReferenceTables + j for ReferenceTable()[j].
inline constexpr int ReferenceTables = OptimalTable + 1;

// 0..4 for a key in any letter case, OptimalTable for OptimalKey, ReferenceTables + j
// for a reference filter's key, -1 otherwise.
int FilterIndexByKey(const std::string& key);

// The five keys in run order, between each two, beforeLast before the last:
// ("|", "|") gives "AOF|MAOF|DUOF|FOS|MFOS".
std::string JoinedFilterKeys(std::string_view between, std::string_view beforeLast);
