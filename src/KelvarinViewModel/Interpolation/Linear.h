#pragma once
// The straight line through the first two control points, written into every dense sample
// and extended beyond both points. Stateless and thread-safe.

#include "Caldrevo/Core/Script/RPoint.h"

#include <span>
#include <stop_token>

namespace Kelvarin::Interpolation {

class Linear {
public:
    // Throws ApplicationException for fewer than two control points and ArgumentException when the first
    // two have the same X; the output is then untouched. A stop ends the pass within a stop
    // piece (OperationCanceledException).
    static void Interpolation(std::span<const Caldrevo::Core::Script::RPoint> controlPoints,
                              std::span<Caldrevo::Core::Script::RPoint> dense, const std::stop_token& stop = {});

    static constexpr const char* VerticalErrorText = "x0和x1不能相同（两点不能垂直）";
};

} // namespace Kelvarin::Interpolation
