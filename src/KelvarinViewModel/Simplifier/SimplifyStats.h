#pragma once
// How well a set of control points reproduces the samples it replaces: the number of points,
// the largest deviation of the rebuilt curve anywhere and at the confirmed peaks (value units).

#include <QString>

#include <cstdint>

namespace Kelvarin::Simplifier {

struct SimplifyStats {
    std::int32_t ControlPointCount = 0;
    double MaxError = 0;
    double PeakError = 0;

    // "SimplifyStats { ControlPointCount = 3, MaxError = 0.25, PeakError = 0 }", numbers in
    // their shortest round-trip form whatever the locale.
    QString ToString() const;

    friend bool operator==(const SimplifyStats&, const SimplifyStats&) = default;
};

} // namespace Kelvarin::Simplifier
