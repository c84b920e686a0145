#pragma once
// A small matrix written out row by row: {{x(0) of each realization}, {x(1) ...}}.

#include <initializer_list>
#include <memory>

#include "core/Matrix.h"

inline std::unique_ptr<TMatrix> Rows(std::initializer_list<std::initializer_list<double>> rows) {
    auto m = std::make_unique<TMatrix>(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), "");
    int k = 0;
    for (const auto& row : rows) {
        int i = 0;
        for (double v : row) m->SetElement(k, i++, v);
        ++k;
    }
    return m;
}
