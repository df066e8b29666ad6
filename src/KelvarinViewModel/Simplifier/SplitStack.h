#pragma once
// The part both Douglas-Peucker variants share: an explicit stack of index spans (no
// recursion, so a long track cannot exhaust the call stack), each split where the variant's
// rule says, and the kept points gathered in input order.

#include "Caldrevo/Core/Script/RPoint.h"

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Kelvarin::Simplifier {

// splitAt(a, b) answers the index strictly between a and b to keep, or nothing.
template <typename SplitAt>
std::vector<Caldrevo::Core::Script::RPoint> SimplifyBySplitting(std::span<const Caldrevo::Core::Script::RPoint> points,
                                                                SplitAt&& splitAt)
{
    const std::size_t n = points.size();
    if (n < 3) {
        return {points.begin(), points.end()};
    }
    std::vector<bool> kept(n, false);
    kept.front() = true;
    kept.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, n - 1}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        const std::optional<std::size_t> m = splitAt(a, b);
        if (!m) {
            continue;
        }
        kept[*m] = true;
        if (*m - a > 1) {
            stack.emplace_back(a, *m);
        }
        if (b - *m > 1) {
            stack.emplace_back(*m, b);
        }
    }
    std::vector<Caldrevo::Core::Script::RPoint> result;
    for (std::size_t i = 0; i < n; ++i) {
        if (kept[i]) {
            result.push_back(points[i]);
        }
    }
    return result;
}

} // namespace Kelvarin::Simplifier
