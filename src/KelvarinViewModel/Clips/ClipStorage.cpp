/*
 * Builds clips from dense points or control points and turns a clip back into control points,
 * converting point by point through ClipPoint and keeping their order. Mode and span are stored as
 * given, not checked against the points.
 */
#include "KelvarinViewModel/Clips/ClipStorage.h"

namespace Kelvarin::Clips {

ClipStorage ClipStorage::FromPoints(const QString& name, Caldrevo::Core::Script::EditModes mode, std::int32_t span,
                                    std::span<const Caldrevo::Core::Script::RPoint> points)
{
    // The two empty braces are Points and SourcePath: a new clip has no file yet.
    ClipStorage clip{name, mode, span, {}, {}};
    clip.Points.reserve(points.size());
    for (const auto& point : points) {
        clip.Points.push_back(ClipPoint::From(point));
    }
    return clip;
}

ClipStorage ClipStorage::FromPoints(const QString& name, Caldrevo::Core::Script::EditModes mode, std::int32_t span,
                                    const Interpolation::ControlPointList& points)
{
    ClipStorage clip{name, mode, span, {}, {}};
    clip.Points.reserve(points.size());
    for (const auto& point : points) {
        // Dereferenced unchecked, so the list must hold no null pointers.
        clip.Points.push_back(ClipPoint::From(*point));
    }
    return clip;
}

Interpolation::ControlPointList ClipStorage::ToPoints() const
{
    Interpolation::ControlPointList points;
    points.reserve(Points.size());
    for (const ClipPoint& point : Points) {
        points.push_back(point.ToControlPoint());
    }
    return points;
}

} // namespace Kelvarin::Clips
