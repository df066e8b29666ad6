#pragma once
// Carries a project-properties form over to a project: a new project built from the form, or
// the open project changed to match it as one undo step. The step covers the project's own
// fields, the tracks the form removed and added (they come back and go again with their data
// and places), the five properties of the kept tracks, a changed length and the values brought
// back into each track's range.
// UI thread only.

#include "KelvarinViewModel/Project/ProjectPropertyViewModel.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <functional>
#include <memory>

namespace Kelvarin::Project {

class ProjectPropertiesChange {
public:
    using TrackFactory = std::function<std::shared_ptr<DataTrack>()>;

    ProjectPropertiesChange() = delete;

    // The shortest length the form accepts: one sample.
    static constexpr std::int64_t MinTimeLengthMs = 10;

    // The form's length in samples (whole milliseconds / 10, truncated). Throws
    // ArgumentOutOfRangeException when it is shorter than one sample or longer than a track
    // may be.
    static int SampleCountOf(const ProjectPropertyViewModel& form);

    // The row's ID only when `withId`, then name, description, maximum, minimum and function.
    static void ApplyDataTrackProperties(DataTrack& track, const DataTrackProperties& row, bool withId);

    // A project of the form's fields with one flat track at 0 per row, as long as the form says.
    // Throws before anything is made when the length is longer than a track may be.
    static std::unique_ptr<ProjectViewModel> CreateNewProject(const ProjectPropertyViewModel& form,
                                                              const TrackFactory& newTrack);

    // Changes the project to match the form inside one undo batch. `afterFields` runs once the
    // project's own fields are set (the caller re-checks kinematics and the video there).
    // Throws before the project is touched when the length is longer than a track may be; the
    // batch closes also when a later step throws.
    static void Apply(ProjectViewModel& project, const ProjectPropertyViewModel& form, const TrackFactory& newTrack,
                      const std::function<void()>& afterFields);
};

} // namespace Kelvarin::Project
