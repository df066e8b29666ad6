#pragma once
// The presets of the simplification dialog; the numbers are the ones stored and bound.

namespace Kelvarin::Simplifier {

enum class SimplifyDetailLevels : int {
    Low = 0,
    Medium = 1,
    High = 2,
    Custom = 3,
};

} // namespace Kelvarin::Simplifier
