/*
 * Copies the settings one analysis pass reads and shares the project's tracks, so later edits to
 * the mode or limits do not reach a pass under way.
 */
#include "KelvarinViewModel/Services/KinematicsPassInput.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <utility>

namespace Kelvarin::Services {

KinematicsPassInput KinematicsPassInput::Take(const Project::ProjectViewModel& project,
                                              std::shared_ptr<const Caldrevo::Core::kinematic::StructureData> structure)
{
    KinematicsPassInput input;
    input.MotionMode = project.MotionMode();
    input.Limits = project.Limits();
    input.Turntable = project.TurntableLimits();
    input.Geometry = project.Geometry();
    input.Structure = std::move(structure);
    const auto& tracks = project.DataTracks();
    input.Tracks.reserve(static_cast<std::size_t>(tracks.Count()));
    for (const auto& track : tracks) {
        // Null entries are skipped, so an index into Tracks can differ from the project's own.
        if (track) {
            input.Tracks.push_back({track, track->Function()});
        }
    }
    return input;
}

} // namespace Kelvarin::Services
