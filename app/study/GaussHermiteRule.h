#pragma once
// Gauss–Hermite quadrature for the standard Gaussian (probabilists' form):
// M nodes and weights with E f(xi) = sum w_i f(x_i) exactly for every
// polynomial f of degree up to 2M - 1. Computed, not tabulated.

#include <vector>

struct TQuadratureNode {
    double Node;
    double Weight;
};

// The nodes in increasing order, symmetric about 0 bit for bit (a middle node
// is 0 exactly for odd M); the weights sum to 1 up to rounding. count >= 1.
std::vector<TQuadratureNode> GaussHermiteRule(int count);
