#pragma once
// The keys files and the command line give the filters (ASCII): the five's are
// FilterTable()[i].Key in run order; the optimal-filter bound's follows here.

#include <string_view>

#include "engine/FilterTable.h"

inline constexpr std::string_view OptimalKey = "OPT";
