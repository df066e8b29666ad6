#pragma once
// A saved piece of curve: the points of a selection, the edit mode of the track it came from
// and the number of samples it spans. Plain data: making one from points, or points from it,
// copies them, so a clip shares no point with a track.

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/RPoint.h"
#include "KelvarinViewModel/Clips/ClipPoint.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"
#include "Quennick/CommonModule/BoundedList.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace Kelvarin::Clips {

struct ClipStorage {
    QString Name;
    Caldrevo::Core::Script::EditModes Mode = Caldrevo::Core::Script::EditModes::Direct;
    // In samples.
    std::int32_t Span = 0;
    Quennick::CommonModule::BoundedList<ClipPoint, static_cast<std::size_t>(Caldrevo::Core::Script::MaxSamplesPerTrack)> Points;

    // The file the library read the clip from or last saved it to; empty while it has none.
    // Not part of the file.
    QString SourcePath;

    static ClipStorage FromPoints(const QString& name, Caldrevo::Core::Script::EditModes mode, std::int32_t span,
                                  std::span<const Caldrevo::Core::Script::RPoint> points);
    static ClipStorage FromPoints(const QString& name, Caldrevo::Core::Script::EditModes mode, std::int32_t span,
                                  const Interpolation::ControlPointList& points);

    // New control points, in order.
    Interpolation::ControlPointList ToPoints() const;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Name", &ClipStorage::Name);
        map("Mode", &ClipStorage::Mode);
        map("Span", &ClipStorage::Span);
        map("Points", &ClipStorage::Points);
    }
};

} // namespace Kelvarin::Clips
