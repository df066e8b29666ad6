#pragma once
// How a control point's Bezier handles are obtained. Stored in files as its number.

#include <cstdint>

namespace Kelvarin::Interpolation {

enum class HandleModes : std::int32_t {
    Auto = 0,    // from the neighbours' slopes; the curve then matches the Hermite curve
    Aligned = 1, // stored offsets, the in-handle kept opposite the out-handle
    Free = 2,    // stored offsets, independent
    Vector = 3,  // pointing at the neighbours
};

} // namespace Kelvarin::Interpolation
