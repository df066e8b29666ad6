/*
 * Turns a project snapshot into the record that is written to the file, by gathering the reference
 * points and then the points of each track into one shared pool and noting their positions in the
 * track's curve.
 */
#include "KelvarinViewModel/Services/ProjectSnapshot.h"

#include "Quennick/CommonModule/Exceptions.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::RPoint;

void AppendToPool(Json::PointPool& pool, Json::PoolIndexList& positions, const std::vector<RPoint>& points)
{
    constexpr auto MaxPoolSize = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    // Written as a subtraction so that the sum cannot overflow; this check keeps the pool within
    // the limit, so the difference is never negative.
    if (points.size() > MaxPoolSize - pool.Size()) {
        throw Quennick::CommonModule::InvalidOperationException("The project holds more points than a project file can.");
    }
    positions.reserve(points.size());
    for (const RPoint& point : points) {
        positions.push_back(static_cast<std::int32_t>(pool.Size()));
        pool.Append(point);
    }
}

} // namespace

Json::ProjectStorage BuildStorage(ProjectSnapshot snapshot)
{
    Json::ProjectStorage storage = std::move(snapshot.Project);
    storage.AllPoints.Clear();
    Json::CurveList& curves = storage.CurvesData.emplace();
    curves.reserve(snapshot.Tracks.size());
    for (TrackSnapshot& track : snapshot.Tracks) {
        Json::CurveStorage& curve = curves.emplace_back(std::move(track.Curve));
        AppendToPool(storage.AllPoints, curve.RefPointsIndex, track.RefPoints);
        AppendToPool(storage.AllPoints, curve.PointsIndex, track.Points);
        // Drops this track's copies at once, so that they do not pile up beside the growing pool.
        track = {};
    }
    return storage;
}

} // namespace Kelvarin::Services
