#pragma once
// The Bezier handles of one control point in a project file.

#include "KelvarinViewModel/Interpolation/HandleModes.h"

#include <cstdint>

namespace Kelvarin::Json {

struct HandleStorage {
    // Position of the control point in its track's PointsIndex list (not a pool position).
    std::int32_t PointIndex = 0;
    // Never Auto when written.
    Interpolation::HandleModes Mode = Interpolation::HandleModes::Auto;
    double InOffsetX = 0;
    double InOffsetY = 0;
    double OutOffsetX = 0;
    double OutOffsetY = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("PointIndex", &HandleStorage::PointIndex);
        map("Mode", &HandleStorage::Mode);
        map("InOffsetX", &HandleStorage::InOffsetX);
        map("InOffsetY", &HandleStorage::InOffsetY);
        map("OutOffsetX", &HandleStorage::OutOffsetX);
        map("OutOffsetY", &HandleStorage::OutOffsetY);
    }
};

} // namespace Kelvarin::Json
