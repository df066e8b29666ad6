#pragma once
// The point-selection algorithms of the simplification; the numbers are the ones stored and
// bound.

namespace Kelvarin::Simplifier {

enum class SimplifyAlgorithms : int {
    Hermite = 0,    // greedy refinement by the deviation of the final curve
    ExtremumDp = 1, // extremum-first Douglas-Peucker, perpendicular distance
    Dp = 2,         // Douglas-Peucker, vertical distance
};

} // namespace Kelvarin::Simplifier
