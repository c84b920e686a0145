#include "app/study/GaussHermiteRule.h"

#include <cmath>

namespace {

// He_n(x) and He_{n-1}(x) by He_{k+1} = x He_k - k He_{k-1}.
void Hermite(int n, long double x, long double& value, long double& previous) {
    long double before = 0, current = 1;
    for (int k = 0; k < n; ++k) {
        const long double next = x * current - k * before;
        before = current;
        current = next;
    }
    value = current;
    previous = before;
}

long double HermiteValue(int n, long double x) {
    long double value, previous;
    Hermite(n, x, value, previous);
    return value;
}

// The root of He_n between low and high (a sign change), by bisection to the
// last bit of the extended format.
long double Root(int n, long double low, long double high) {
    const bool lowNegative = HermiteValue(n, low) < 0;
    for (int i = 0; i < 200; ++i) {
        const long double middle = (low + high) / 2;
        if (middle == low || middle == high) break;
        (HermiteValue(n, middle) < 0) == lowNegative ? low = middle : high = middle;
    }
    return (low + high) / 2;
}

}  // namespace

std::vector<TQuadratureNode> GaussHermiteRule(int count) {
    // The positive roots of He_M lie below 2 sqrt(M) and are at least 0.4
    // apart for M up to 10: a scan with a finer step finds each sign change.
    const long double step = 1.0L / 64, limit = 2 * std::sqrt(static_cast<long double>(count)) + 1;
    std::vector<long double> positive;
    for (long double x = step / 2; x < limit; x += step)
        if ((HermiteValue(count, x) < 0) != (HermiteValue(count, x + step) < 0))
            positive.push_back(Root(count, x, x + step));
    long double factorial = 1;
    for (int k = 2; k <= count; ++k) factorial *= k;
    auto weight = [&](long double x) {
        long double value, previous;
        Hermite(count, x, value, previous);
        return static_cast<double>(factorial / (count * count * previous * previous));
    };
    std::vector<TQuadratureNode> rule;
    for (auto root = positive.rbegin(); root != positive.rend(); ++root)
        rule.push_back({-static_cast<double>(*root), weight(*root)});
    if (count % 2) rule.push_back({0.0, weight(0)});
    for (long double root : positive) rule.push_back({static_cast<double>(root), weight(root)});
    return rule;
}
