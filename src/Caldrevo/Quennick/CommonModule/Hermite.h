#pragma once
// Monotone cubic Hermite resampling: fills dense samples (X = 0, 1, 2, ...) from control
// points in ascending X, with tangents limited so that the curve does not overshoot a peak.
// Stateless and thread-safe; the interpolation allocates per call, never per sample, and
// leaves the output untouched when it fails.

#include "Caldrevo/Core/Script/RPoint.h"
#include "Caldrevo/Quennick/CommonModule/SegmentWalk.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <stop_token>
#include <vector>

namespace Caldrevo::Quennick::CommonModule {

class Hermite {
public:
    using RPoint = Caldrevo::Core::Script::RPoint;

    // One segment with the limited tangents at both ends.
    struct Segment {
        double X0, Y0, M0, X1, Y1, M1;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    // Throws ApplicationException for fewer than two control points and ArgumentException for two
    // consecutive control points less than 0.001 apart in X.
    static void Interpolation(std::span<const RPoint> controlPoints, std::span<RPoint> dense);

    // Writes only the dense indices in [first, last), with the values the whole interpolation
    // gives them.
    static void InterpolateRange(std::span<const RPoint> controlPoints, std::span<RPoint> dense, std::size_t first,
                                 std::size_t last);

    // The values of the dense indices in [first, last) that the walk reaches, handed to
    // write(j, y) in ascending j: a reader writes them straight into its own storage. Returns
    // the index after the last one written (below last when the control points end earlier).
    // A stop ends the walk within a stop piece (OperationCanceledException).
    template <typename Write>
    static std::size_t InterpolateValues(std::span<const RPoint> controlPoints, std::size_t first, std::size_t last,
                                         Write&& write, const std::stop_token& stop = {});

    static std::vector<Segment> ConvertPointsToParameters(std::span<const RPoint> controlPoints);

    static double CubicHermiteInterpolation(double x0, double y0, double m0, double x1, double y1, double m1,
                                            double x)
    {
        if (std::abs(x0 - x1) < 1e-9) {
            return (y0 + y1) * 0.5;
        }
        const double h = x1 - x0;
        const double t = std::clamp((x - x0) / h, 0.0, 1.0);
        const double t2 = t * t;
        const double t3 = t2 * t;
        return y0 * (2 * t3 - 3 * t2 + 1) + m0 * h * (t3 - 2 * t2 + t) + y1 * (-2 * t3 + 3 * t2) + m1 * h * (t3 - t2);
    }

    // (y1 − y0) / (x1 − x0); throws ArgumentException when the X values are less than 0.001 apart.
    static double EstimateSlope(double x0, double y0, double x1, double y1)
    {
        if (std::abs(x1 - x0) < 0.001) {
            throw ::Quennick::CommonModule::ArgumentException(SlopeErrorText);
        }
        return (y1 - y0) / (x1 - x0);
    }

    // One limited tangent per point (central differences inside, end secants at the ends);
    // shared with the Bezier spline's automatic handles. Needs at least two points.
    template <typename Point>
    static void MonotoneTangents(std::span<const Point> points, std::vector<double>& tangents)
    {
        const std::size_t n = points.size();
        std::vector<double> secants(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            secants[i] = EstimateSlope(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y);
        }
        tangents.assign(n, 0.0);
        tangents[0] = secants[0];
        tangents[n - 1] = secants[n - 2];
        for (std::size_t i = 1; i + 1 < n; ++i) {
            tangents[i] = EstimateSlope(points[i - 1].X, points[i - 1].Y, points[i + 1].X, points[i + 1].Y);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double a = i == 0 ? secants[0] : secants[i - 1];
            const double b = i == n - 1 ? secants[n - 2] : secants[i];
            if (a * b <= 0) {
                tangents[i] = 0;
                continue;
            }
            const double limit = 3 * std::min(std::abs(a), std::abs(b));
            if (limit < std::abs(tangents[i])) {
                tangents[i] = (tangents[i] > 0 ? 1.0 : -1.0) * limit;
            }
        }
    }

    static constexpr const char* TooFewPointsText = "至少需要2个点才能进行插值.";
    static constexpr const char* SlopeErrorText = "x1 和 x0 必须不相等！";
};

template <typename Write>
std::size_t Hermite::InterpolateValues(std::span<const RPoint> controlPoints, std::size_t first, std::size_t last,
                                       Write&& write, const std::stop_token& stop)
{
    const std::vector<Segment> segments = ConvertPointsToParameters(controlPoints);
    std::size_t reached = first;
    WalkSegments(controlPoints, first, last, [&](std::size_t i, std::size_t begin, std::size_t end) {
        reached = end;
        const Segment& s = segments[i];
        if (std::abs(s.X0 - s.X1) < 1e-9) {
            for (std::size_t j = begin; j < end; ++j) {
                write(j, (s.Y0 + s.Y1) * 0.5);
            }
            return;
        }
        // The same operations as CubicHermiteInterpolation, with the per-segment factors hoisted.
        const double h = s.X1 - s.X0;
        const double m0h = s.M0 * h;
        const double m1h = s.M1 * h;
        // x counts along with j (exact below 2^53), which keeps each sample's work independent of
        // the previous one's.
        double x = static_cast<double>(begin);
        for (std::size_t j = begin; j < end; ++j, x += 1) {
            const double t = std::clamp((x - s.X0) / h, 0.0, 1.0);
            const double t2 = t * t;
            const double t3 = t2 * t;
            write(j, s.Y0 * (2 * t3 - 3 * t2 + 1) + m0h * (t3 - 2 * t2 + t) + s.Y1 * (-2 * t3 + 3 * t2) + m1h * (t3 - t2));
        }
    }, stop);
    return reached;
}

} // namespace Caldrevo::Quennick::CommonModule
