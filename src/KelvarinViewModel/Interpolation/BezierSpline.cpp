/*
 * Turns control points with handles into Y values at whole-number X positions. Prepare reduces
 * each pair of neighbours to a cubic polygon whose X does not run backwards, SolveParameter finds
 * the t at which that polygon reaches a sample's X, and the Y cubic is evaluated at that t.
 * InterpolateRange prepares every segment before the first sample is written, then hands runs of
 * samples to their segments. WriteRun repeats the solver's steps for four samples at a time, so a
 * change to SolveParameter must be made there too.
 */
#include "KelvarinViewModel/Interpolation/BezierSpline.h"

#include "Caldrevo/Quennick/CommonModule/Hermite.h"
#include "Caldrevo/Quennick/CommonModule/SegmentWalk.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <cmath>

namespace Kelvarin::Interpolation {
namespace {

using Caldrevo::Quennick::CommonModule::Hermite;

// The control polygon of one segment, computed once and evaluated at every sample on it.
struct Segment {
    double x0, x1, y0, y1;
    double bx, cx, by, cy;
    // Set when bx and cx lie at the thirds of the segment; t is then a plain division and no
    // iteration is needed.
    bool linearX;

    double ValueAt(double x) const;
    void WriteRun(std::span<Caldrevo::Core::Script::RPoint> dense, std::size_t begin, std::size_t end) const;
};

bool IsLinearInT(double a, double b, double c, double d)
{
    const double dx = d - a;
    return std::abs(b - (a + dx / 3)) < 1e-9 && std::abs(c - (d - dx / 3)) < 1e-9;
}

// The Newton stage of SolveT. Returns true with t when it converged; false when bisection must
// take over (the slope vanished, t left [0, 1] or the iterations ran out).
enum class NewtonStep { Converged, Continue, Bisect };

inline NewtonStep StepNewton(double a, double b, double c, double d, double x, double& t)
{
    // Convergence is tested before the step, so a t produced by the last permitted iteration is
    // never tested and goes to bisection.
    const double f = BezierSpline::Cubic(a, b, c, d, t) - x;
    if (std::abs(f) < 1e-9) {
        return NewtonStep::Converged;
    }
    const double u = 1 - t;
    const double slope = 3 * u * u * (b - a) + 6 * u * t * (c - b) + 3 * t * t * (d - c);
    if (std::abs(slope) < 1e-12) {
        return NewtonStep::Bisect;
    }
    t -= f / slope;
    // NaN fails both range comparisons, so it needs its own test to reach bisection.
    return std::isnan(t) || t < 0 || t > 1 ? NewtonStep::Bisect : NewtonStep::Continue;
}

constexpr int NewtonIterations = 8;

// Relies on the cubic rising from a to d, so a positive f means the root lies to the left. If the
// tolerance is not met within 60 halvings, the last midpoint is returned.
double Bisect(double a, double b, double c, double d, double x)
{
    double lo = 0;
    double hi = 1;
    double mid = 0.5;
    for (int iteration = 0; iteration < 60; ++iteration) {
        mid = (lo + hi) * 0.5;
        const double f = BezierSpline::Cubic(a, b, c, d, mid) - x;
        if (std::abs(f) < 1e-9) {
            return mid;
        }
        if (f > 0) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return mid;
}

double SolveParameter(double a, double b, double c, double d, double x, bool linear)
{
    // An x at or beyond an end takes that end's t, so the curve holds its end value there. Past
    // these two tests a < x < d, which keeps the division below away from zero.
    if (x <= a) {
        return 0;
    }
    if (x >= d) {
        return 1;
    }
    double t = (x - a) / (d - a);
    if (linear) {
        return t;
    }
    for (int iteration = 0; iteration < NewtonIterations; ++iteration) {
        const NewtonStep step = StepNewton(a, b, c, d, x, t);
        if (step == NewtonStep::Converged) {
            return t;
        }
        if (step == NewtonStep::Bisect) {
            break;
        }
    }
    return Bisect(a, b, c, d, x);
}

double Segment::ValueAt(double x) const
{
    const double t = SolveParameter(x0, bx, cx, x1, x, linearX);
    return BezierSpline::Cubic(y0, by, cy, y1, t);
}

// Solves several samples side by side so that their Newton iterations overlap in the CPU;
// each sample goes through exactly the steps SolveParameter takes for it.
void Segment::WriteRun(std::span<Caldrevo::Core::Script::RPoint> dense, std::size_t begin, std::size_t end) const
{
    constexpr std::size_t Lanes = 4;
    std::size_t j = begin;
    if (!linearX) {
        for (; j + Lanes <= end; j += Lanes) {
            double x[Lanes];
            double t[Lanes];
            bool running[Lanes];
            bool bisect[Lanes];
            bool anyRunning = false;
            for (std::size_t k = 0; k < Lanes; ++k) {
                x[k] = static_cast<double>(j + k);
                bisect[k] = false;
                // Lanes at or beyond an end start with their final t and never iterate, matching
                // the early returns of SolveParameter.
                running[k] = x[k] > x0 && x[k] < x1;
                t[k] = x[k] <= x0 ? 0.0 : (x[k] >= x1 ? 1.0 : (x[k] - x0) / (x1 - x0));
                anyRunning = anyRunning || running[k];
            }
            for (int iteration = 0; iteration < NewtonIterations && anyRunning; ++iteration) {
                anyRunning = false;
                for (std::size_t k = 0; k < Lanes; ++k) {
                    if (!running[k]) {
                        continue;
                    }
                    const NewtonStep step = StepNewton(x0, bx, cx, x1, x[k], t[k]);
                    running[k] = step == NewtonStep::Continue;
                    bisect[k] = step == NewtonStep::Bisect;
                    anyRunning = anyRunning || running[k];
                }
            }
            for (std::size_t k = 0; k < Lanes; ++k) {
                // A lane still running here has used up its iterations, which SolveParameter also
                // answers with bisection. A converged lane has both flags false and keeps its t.
                if (bisect[k] || running[k]) {
                    t[k] = Bisect(x0, bx, cx, x1, x[k]);
                }
                dense[j + k] = {x[k], BezierSpline::Cubic(y0, by, cy, y1, t[k])};
            }
        }
    }
    // Takes the whole run of a linear segment, or the remainder after the groups of four: for
    // samples 0 to 9, the groups cover 0 to 7 and this loop writes 8 and 9.
    for (; j < end; ++j) {
        const double x = static_cast<double>(j);
        dense[j] = {x, ValueAt(x)};
    }
}

Segment Prepare(const BezierPointValue& p0, const BezierPointValue& p1, double m0, double m1)
{
    const double dx = p1.X - p0.X;
    const double s = (p1.Y - p0.Y) / dx;
    double ox, oy, ix, iy;
    if (p0.HasStoredHandles()) {
        // Only X is limited to the segment; the Y offset stays as stored, so a handle that reaches
        // too far changes its direction.
        ox = Quennick::CommonModule::Clamp(p0.OutOffsetX, 0.0, dx);
        oy = p0.OutOffsetY;
    } else if (p0.HandleMode == HandleModes::Vector) {
        ox = dx / 3;
        oy = s * dx / 3;
    } else {
        // The cubic's derivative at t = 0 is three times the first offset, so a third of dx with
        // m0 times that third leaves the point with slope m0.
        ox = dx / 3;
        oy = m0 * dx / 3;
    }
    if (p1.HasStoredHandles()) {
        ix = Quennick::CommonModule::Clamp(p1.InOffsetX, -dx, 0.0);
        iy = p1.InOffsetY;
    } else if (p1.HandleMode == HandleModes::Vector) {
        ix = -dx / 3;
        iy = -s * dx / 3;
    } else {
        ix = -dx / 3;
        iy = -m1 * dx / 3;
    }
    // Handles that overlap in X would let the curve turn back, and bisection needs X to rise. Both
    // shrink by one factor, which keeps their directions: with dx = 10, ox = 8 and ix = -6 the
    // span is 14, k is about 0.714, and both inner points land about 5.71 after p0. An automatic
    // handle shrinks too when the stored one opposite reaches into it.
    const double span = ox - ix;
    if (span > dx && span > 0) {
        const double k = dx / span;
        ox *= k;
        oy *= k;
        ix *= k;
        iy *= k;
    }
    Segment segment{p0.X, p1.X, p0.Y, p1.Y, p0.X + ox, p1.X + ix, p0.Y + oy, p1.Y + iy, false};
    segment.linearX = IsLinearInT(segment.x0, segment.bx, segment.cx, segment.x1);
    return segment;
}

} // namespace

void BezierSpline::Interpolation(std::span<const BezierPointValue> controlPoints, std::span<RPoint> dense)
{
    InterpolateRange(controlPoints, dense, 0, dense.size());
}

void BezierSpline::InterpolateRange(std::span<const BezierPointValue> controlPoints, std::span<RPoint> dense,
                                    std::size_t first, std::size_t last, const std::stop_token& stop)
{
    if (controlPoints.size() < 2) {
        throw Quennick::CommonModule::ApplicationException(Hermite::TooFewPointsText);
    }
    // Tangents come from the whole list even for a partial range, so that a sample gets the same
    // value as in a full pass.
    const std::vector<double> tangents = EstimateDerivatives(controlPoints);
    std::vector<Segment> segments;
    segments.reserve(controlPoints.size() - 1);
    for (std::size_t i = 0; i + 1 < controlPoints.size(); ++i) {
        segments.push_back(Prepare(controlPoints[i], controlPoints[i + 1], tangents[i], tangents[i + 1]));
    }
    // The end is limited to the size of dense, so a larger last cannot write past the buffer.
    Caldrevo::Quennick::CommonModule::WalkSegments(
        controlPoints, first, std::min(last, dense.size()),
        [&](std::size_t i, std::size_t begin, std::size_t end) { segments[i].WriteRun(dense, begin, end); }, stop);
}

// Stored offsets are returned as they are, without the limiting that Prepare applies. An index
// outside the list falls through to GetAutoHandles, which answers with zero offsets.
BezierSpline::Handles BezierSpline::GetDerivedHandles(std::span<const BezierPointValue> controlPoints, qsizetype index)
{
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < controlPoints.size();
    if (inRange) {
        const BezierPointValue& point = controlPoints[static_cast<std::size_t>(index)];
        if (point.HasStoredHandles()) {
            return {point.InOffsetX, point.InOffsetY, point.OutOffsetX, point.OutOffsetY};
        }
        if (point.HandleMode == HandleModes::Vector) {
            return GetVectorHandles(controlPoints, index);
        }
    }
    return GetAutoHandles(controlPoints, index);
}

// Estimates the tangents of the whole list to use one of them. Each side takes a third of its own
// gap, and an end point has a zero handle on its open side. For X values 0, 3, 9 and a tangent of
// 2 at the middle point, the result is in (-1, -2) and out (2, 4).
BezierSpline::Handles BezierSpline::GetAutoHandles(std::span<const BezierPointValue> controlPoints, qsizetype index)
{
    const std::size_t n = controlPoints.size();
    if (n < 2 || index < 0 || static_cast<std::size_t>(index) >= n) {
        return {};
    }
    const auto i = static_cast<std::size_t>(index);
    const double m = EstimateDerivatives(controlPoints)[i];
    const double dp = i > 0 ? controlPoints[i].X - controlPoints[i - 1].X : 0.0;
    const double dn = i + 1 < n ? controlPoints[i + 1].X - controlPoints[i].X : 0.0;
    return {-dp / 3, -m * dp / 3, dn / 3, m * dn / 3};
}

// Each handle covers a third of the way to its neighbour: a point at (3, 3) between (0, 0) and (9,
// 12) gets in (-1, -1) and out (2, 3). A side without a neighbour stays zero, so a single point is
// valid input.
BezierSpline::Handles BezierSpline::GetVectorHandles(std::span<const BezierPointValue> controlPoints, qsizetype index)
{
    const std::size_t n = controlPoints.size();
    if (index < 0 || static_cast<std::size_t>(index) >= n) {
        return {};
    }
    const auto i = static_cast<std::size_t>(index);
    const BezierPointValue& p = controlPoints[i];
    Handles handles;
    if (i > 0) {
        handles.InOffsetX = (controlPoints[i - 1].X - p.X) / 3;
        handles.InOffsetY = (controlPoints[i - 1].Y - p.Y) / 3;
    }
    if (i + 1 < n) {
        handles.OutOffsetX = (controlPoints[i + 1].X - p.X) / 3;
        handles.OutOffsetY = (controlPoints[i + 1].Y - p.Y) / 3;
    }
    return handles;
}

std::vector<double> BezierSpline::EstimateDerivatives(std::span<const BezierPointValue> controlPoints)
{
    std::vector<double> tangents(controlPoints.size(), 0.0);
    if (controlPoints.size() >= 2) {
        Hermite::MonotoneTangents(controlPoints, tangents);
    }
    return tangents;
}

// An out-handle of almost no length gives no direction, so the in-handle is returned unchanged.
// Otherwise out (3, 4) with in (-10, 0) gives (-6, -8); a maxGap of 3 then scales both parts by
// 0.5 to (-3, -4), which keeps the direction but gives up the length.
std::pair<double, double> BezierSpline::MirrorHandle(double outX, double outY, double inX, double inY, double maxGap)
{
    const double outLength = std::sqrt(outX * outX + outY * outY);
    if (outLength < 1e-9) {
        return {inX, inY};
    }
    const double inLength = std::sqrt(inX * inX + inY * inY);
    double x = -outX / outLength * inLength;
    double y = -outY / outLength * inLength;
    if (maxGap > 0 && std::abs(x) > maxGap) {
        const double k = maxGap / std::abs(x);
        x *= k;
        y *= k;
    }
    return {x, y};
}

// Prepares the segment anew on each call. A tangent matters only at an end whose mode is neither
// stored nor Vector.
double BezierSpline::EvaluateSegment(const BezierPointValue& p0, const BezierPointValue& p1, double m0, double m1,
                                     double x)
{
    return Prepare(p0, p1, m0, m1).ValueAt(x);
}

double BezierSpline::SolveT(double a, double b, double c, double d, double x)
{
    return SolveParameter(a, b, c, d, x, IsLinearInT(a, b, c, d));
}

} // namespace Kelvarin::Interpolation
