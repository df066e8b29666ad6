#pragma once
// Cubic Bezier resampling of control points with handles. With automatic handles everywhere
// the curve is the monotone Hermite curve of the same points; stored handles are clamped to
// their segment and shrunk when they overlap, so that X stays monotonic along each segment.
// Stateless and thread-safe; the interpolation prepares each segment once per call, allocates
// nothing per sample and leaves the output untouched when it fails.

#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Interpolation/BezierPointValue.h"

#include <QtGlobal>

#include <cstddef>
#include <span>
#include <stop_token>
#include <utility>
#include <vector>

namespace Kelvarin::Interpolation {

class BezierSpline {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    struct Handles {
        double InOffsetX = 0;
        double InOffsetY = 0;
        double OutOffsetX = 0;
        double OutOffsetY = 0;
        friend bool operator==(const Handles&, const Handles&) = default;
    };

    // Throws ApplicationException for fewer than two control points and ArgumentException for two
    // consecutive control points less than 0.001 apart in X.
    static void Interpolation(std::span<const BezierPointValue> controlPoints, std::span<RPoint> dense);

    // Writes only the dense indices in [first, last), with the values the whole interpolation
    // gives them. A stop ends the walk within a stop piece (OperationCanceledException).
    static void InterpolateRange(std::span<const BezierPointValue> controlPoints, std::span<RPoint> dense,
                                 std::size_t first, std::size_t last, const std::stop_token& stop = {});

    // The handles the spline uses at a point: stored ones in Aligned and Free, vector ones in
    // Vector, automatic ones otherwise and for an index outside the list.
    static Handles GetDerivedHandles(std::span<const BezierPointValue> controlPoints, qsizetype index);
    static Handles GetAutoHandles(std::span<const BezierPointValue> controlPoints, qsizetype index);
    static Handles GetVectorHandles(std::span<const BezierPointValue> controlPoints, qsizetype index);

    // One limited tangent per control point (zeros for fewer than two points).
    static std::vector<double> EstimateDerivatives(std::span<const BezierPointValue> controlPoints);

    // The in-handle turned opposite the out-handle, keeping its length, and shortened so that
    // its X reaches at most `maxGap` back when `maxGap` is positive.
    static std::pair<double, double> MirrorHandle(double outX, double outY, double inX, double inY, double maxGap);

    static double EvaluateSegment(const BezierPointValue& p0, const BezierPointValue& p1, double m0, double m1,
                                  double x);

    // The parameter at which the X polygon (a, b, c, d) reaches x: Newton from the linear guess,
    // bisection when Newton leaves [0, 1] or stalls.
    static double SolveT(double a, double b, double c, double d, double x);

    static double Cubic(double a, double b, double c, double d, double t)
    {
        const double u = 1 - t;
        return a * u * u * u + 3 * b * u * u * t + 3 * c * u * t * t + d * t * t * t;
    }
};

} // namespace Kelvarin::Interpolation
