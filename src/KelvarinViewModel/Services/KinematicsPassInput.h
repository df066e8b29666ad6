#pragma once
// What one kinematic-analysis pass needs of a project, taken on the UI thread so that the pass
// never touches the project: the motion mode, the limits, the geometry, and the tracks in
// display order with their functions. The tracks are shared, so a track the user removes
// meanwhile stays alive until the pass is over; the owner releases them on the UI thread,
// where tracks end. Sample values are not copied here: the pass copies each track's samples
// under its lock.

#include "Caldrevo/Core/Script/Functions.h"
#include "Caldrevo/Core/Script/MotionModes.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"
#include "Caldrevo/Core/kinematic/StructureData.h"
#include "Caldrevo/Core/kinematic/TurntableLimits.h"

#include <memory>
#include <vector>

namespace Kelvarin {
class DataTrack;
namespace Project {
class ProjectViewModel;
}
} // namespace Kelvarin

namespace Kelvarin::Services {

struct KinematicsPassInput {
    struct Track {
        std::shared_ptr<DataTrack> Item;
        Caldrevo::Core::Script::Functions Function = Caldrevo::Core::Script::Functions::Unset;
    };

    Caldrevo::Core::Script::MotionModes MotionMode = Caldrevo::Core::Script::MotionModes::Pose;
    Caldrevo::Core::kinematic::MotionLimits Limits;
    Caldrevo::Core::kinematic::TurntableLimits Turntable;
    // ActuatorShortest and ActuatorLongest as the project has them now (the length checks and
    // the stroke conversion); the joints come from Structure.
    Caldrevo::Core::kinematic::PlatformGeometry Geometry;
    std::shared_ptr<const Caldrevo::Core::kinematic::StructureData> Structure;
    std::vector<Track> Tracks;

    // UI thread.
    static KinematicsPassInput Take(const Project::ProjectViewModel& project,
                                    std::shared_ptr<const Caldrevo::Core::kinematic::StructureData> structure);
};

} // namespace Kelvarin::Services
