#pragma once
// The filters as files and the command line name them (ASCII), in run order.

#include <array>
#include <string_view>

#include "app/study/ModellingRun.h"

inline constexpr std::array<std::string_view, kFilterCount> FilterKeys = {"AOF", "MAOF", "DUOF", "FOS", "MFOS"};
// The optimal-filter bound's key.
inline constexpr std::string_view OptimalKey = "OPT";
