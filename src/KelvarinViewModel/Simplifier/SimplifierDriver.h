#pragma once
// Runs a point-selection algorithm against a goal the user understands, a largest deviation
// or a number of control points, by searching its tolerance, and measures the result against
// the samples. Pure; callable from any thread. Every search step is a full run, so a caller on
// another thread can abandon a search through its stop token.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Simplifier/SimplifyAlgorithms.h"
#include "KelvarinViewModel/Simplifier/SimplifyStats.h"

#include <span>
#include <stop_token>
#include <vector>

namespace Kelvarin::Simplifier {

class SimplifierDriver {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    struct Outcome {
        std::vector<RPoint> Points;
        SimplifyStats Stats;
    };

    // The Hermite refinement that the driver runs always seeds the confirmed turning points
    // and prunes afterwards.
    static constexpr bool KeepExtrema = true;
    static constexpr bool Prune = true;

    SimplifierDriver() = delete;

    // max(1e-9, largest Y - smallest Y); 1e-9 for no points.
    static double Range(std::span<const RPoint> points);

    // One Douglas-Peucker variant at a fixed tolerance. Throws ArgumentOutOfRangeException naming
    // "algorithm" for anything but ExtremumDp and Dp.
    static std::vector<RPoint> Run(SimplifyAlgorithms algorithm, std::span<const RPoint> points, double tolerance);

    // Compares sample i with the Hermite curve through the chosen points at X = i, everywhere
    // and at the turning points confirmed by a reversal of 1 % of the range.
    static SimplifyStats Evaluate(std::span<const RPoint> points, std::span<const RPoint> chosen);

    // The fewest points found whose curve stays within the goal (in value units). Throws
    // SimplifyCanceled when stop is requested.
    static Outcome ByMaxError(std::span<const RPoint> points, SimplifyAlgorithms algorithm, double goal,
                              const std::stop_token& stop = {});

    // The largest result found with at most targetCount points; a target below 2, or not below
    // the number of points, keeps every point. Throws SimplifyCanceled when stop is requested.
    static Outcome ByCount(std::span<const RPoint> points, SimplifyAlgorithms algorithm, int targetCount,
                           const std::stop_token& stop = {});
};

} // namespace Kelvarin::Simplifier
