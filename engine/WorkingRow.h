#pragma once
// The filters' working rows: 1 x R matrices with empty names, zero-filled,
// living for one filter call.

#include <memory>

#include "core/Matrix.h"

using TWorkingRow = std::unique_ptr<TMatrix>;

inline TWorkingRow MakeWorkingRow(int realizations) {
    return std::make_unique<TMatrix>(1, realizations, std::string());
}
