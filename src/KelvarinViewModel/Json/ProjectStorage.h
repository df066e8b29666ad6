#pragma once
// A project as one JSON document: the "*.KelvarinProject" file and its autosave. All points of
// all tracks are kept in one pool that the tracks refer to by position. Members absent from a
// file keep the defaults below.

#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "Caldrevo/Core/kinematic/TurntableLimits.h"
#include "KelvarinViewModel/Json/CurveStorage.h"
#include "KelvarinViewModel/Json/MarkStorage.h"
#include "KelvarinViewModel/Json/PointPool.h"
#include "KelvarinViewModel/Json/ProjectMetadata.h"
#include "Quennick/CommonModule/JsonValue.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Kelvarin::Json {

struct ProjectStorage {
    // The format this program writes.
    static constexpr std::int32_t CurrentSchemaVersion = 1;

    std::int32_t SchemaVersion = 0;
    std::optional<ProjectMetadata> Metadata;
    Caldrevo::Core::Script::MotionModes MotionMode = Caldrevo::Core::Script::MotionModes::Pose;
    std::optional<QString> VideoFileName;
    std::int32_t VideoOffsetMs = 0;
    PointPool AllPoints;
    // Null only when a file says so; loading such a file fails.
    std::optional<CurveList> CurvesData = CurveList();
    std::optional<MarkList> Marks = MarkList();
    // The project's length; written for people and other tools, never read back into the project.
    Quennick::CommonModule::TimeSpan TimeLength{};
    Caldrevo::Core::kinematic::MotionLimits Limits;
    Caldrevo::Core::kinematic::TurntableLimits Turntable;
    Caldrevo::Core::kinematic::PlatformGeometry Geometry;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("SchemaVersion", &ProjectStorage::SchemaVersion);
        map.OmitWhenNull("Metadata", &ProjectStorage::Metadata);
        map("MotionMode", &ProjectStorage::MotionMode);
        map("VideoFileName", &ProjectStorage::VideoFileName);
        map("VideoOffsetMs", &ProjectStorage::VideoOffsetMs);
        map("AllPoints", &ProjectStorage::AllPoints);
        map("CurvesData", &ProjectStorage::CurvesData);
        map("Marks", &ProjectStorage::Marks);
        map("TimeLength", &ProjectStorage::TimeLength);
        map.Embed(&ProjectStorage::Limits);
        map.Embed(&ProjectStorage::Turntable);
        map.Embed(&ProjectStorage::Geometry);
    }
};

} // namespace Kelvarin::Json
