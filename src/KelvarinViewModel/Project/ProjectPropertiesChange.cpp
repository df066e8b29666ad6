/*
 * Moves the values of a project-properties form into a new project or into the open one.
 * CreateNewProject sets the fields and adds a flat track per row. Apply works in a fixed order
 * inside one undo batch: fields, removed tracks, kept and added tracks, length, then value ranges.
 * It reads the project before and after these steps and pushes an action that switches between the
 * two states, while the track list records its own removals and insertions. Both check the length
 * first, so a bad one changes nothing.
 */
#include "KelvarinViewModel/Project/ProjectPropertiesChange.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Undo/DelegateAction.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Kelvarin::Project {

namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::FunctionsExt;
using TrackPtr = ProjectViewModel::TrackPtr;

// This pair of overloads hides the one getter whose name differs between project and form, so that
// ProjectFields::Of can read either.
QString ReferenceVideoOf(const ProjectViewModel& project)
{
    return project.ReferenceVideoText();
}

QString ReferenceVideoOf(const ProjectPropertyViewModel& form)
{
    return form.ReferenceVideo();
}

// The project-level values the form edits, in the order they are written back.
struct ProjectFields {
    ProjectViewModel::MotionModes MotionMode{};
    QString ReferenceVideo;
    QString Author;
    QString Notes;
    int VideoOffsetMs = 0;
    ProjectViewModel::MotionLimits Limits;
    Caldrevo::Core::kinematic::TurntableLimits Turntable;
    ProjectViewModel::PlatformGeometry Geometry;

    template <typename Source>
    static ProjectFields Of(const Source& source)
    {
        // Filled by position, so this order has to match the order in which the members are
        // declared.
        return {source.MotionMode(),
                ReferenceVideoOf(source),
                source.Author(),
                source.Notes(),
                source.VideoOffsetMs(),
                source.Limits(),
                source.TurntableLimits(),
                source.Geometry()};
    }

    void ApplyTo(ProjectViewModel& project) const
    {
        project.SetMotionMode(MotionMode);
        project.SetReferenceVideoText(ReferenceVideo);
        project.SetAuthor(Author);
        project.SetNotes(Notes);
        project.SetVideoOffsetMs(VideoOffsetMs);
        project.SetLimits(Limits);
        project.SetTurntableLimits(Turntable);
        project.SetGeometry(Geometry);
    }
};

// The five properties of one track that the form edits.
struct TrackFields {
    QString Name;
    QString Description;
    double Maximum = 0;
    double Minimum = 0;
    DataTrack::Functions Function{};

    static TrackFields Of(const DataTrack& track)
    {
        return {track.DataName(), track.Description(), track.Maximum(), track.Minimum(), track.Function()};
    }

    void ApplyTo(DataTrack& track) const
    {
        track.SetDataName(Name);
        track.SetDescription(Description);
        track.SetMaximum(Maximum);
        track.SetMinimum(Minimum);
        track.SetFunction(Function);
    }
};

using TrackFieldList = std::vector<std::pair<TrackPtr, TrackFields>>;

// A flat track at 0 from sample 0 to the last of `count` samples, made outside any project
// (loading control points forgets the track's history).
TrackPtr NewFlatTrack(const ProjectPropertiesChange::TrackFactory& newTrack, const DataTrackProperties& row, int count)
{
    TrackPtr track = newTrack();
    ProjectPropertiesChange::ApplyDataTrackProperties(*track, row, true);
    DataTrack::ControlPointList points;
    points.push_back(std::make_shared<DataTrack::ControlPoint>(0, 0));
    // A track of one sample gets a single point, as the first and last sample coincide. With 500
    // samples the points are at 0 and 499.
    if (count > 1) {
        points.push_back(std::make_shared<DataTrack::ControlPoint>(count - 1, 0));
    }
    track->LoadControlPoints(std::move(points));
    return track;
}

void FitControlPointsToLength(DataTrack& track, int lastX)
{
    // A copy of the list, so the removals below do not disturb the indices being walked.
    const DataTrack::ControlPointList points = track.ControlPoints();
    if (points.empty()) {
        return;
    }
    const DataTrack::ControlPointPtr& last = points.back();
    // A longer track holds its last value: with the last point at (499, 3) and lastX 999, a point
    // is added at (999, 3).
    if (last->X() < lastX) {
        track.TryAddControlPoint(std::make_shared<DataTrack::ControlPoint>(lastX, last->Y()), true, false, false);
    } else if (last->X() > lastX) {
        const auto& samples = track.Points();
        // Read before any point is removed, so the shortened curve ends on the value it had there.
        // Beyond the samples, the last point's value stands in.
        const double endValue = lastX < std::ssize(samples) ? samples[static_cast<std::size_t>(lastX)].Y : last->Y();
        // Goes from the back and stops at the first point that fits; the point at index 0 is never
        // removed, so the list does not become empty. With points at 0, 300 and 600 and lastX 399,
        // only 600 goes.
        for (std::size_t i = points.size() - 1; i > 0 && points[i]->X() > lastX; --i) {
            track.TryRemoveControlPoint(points[i], true, false, false);
        }
        // In that example the last point left is at 300, so one is added at 399 with the value
        // read above. With lastX 300 the curve already ends in the right place and nothing is
        // added.
        if (track.ControlPoints().back()->X() < lastX) {
            track.TryAddControlPoint(std::make_shared<DataTrack::ControlPoint>(lastX, endValue), true, false, false);
        }
    }
    track.LoadPointsByControlPoints();
}

void FitToLength(DataTrack& track, int count)
{
    switch (track.EditMode()) {
    case EditModes::Direct:
        if (track.DataLength() != count) {
            track.AdjustPointsToCount(count);
        }
        break;
    case EditModes::ControlPoints:
        // Control points are placed by sample index, so 1000 samples end at 999.
        FitControlPointsToLength(track, count - 1);
        break;
    }
}

void BringIntoRange(DataTrack& track)
{
    const double minimum = track.Minimum();
    const double maximum = track.Maximum();
    if (track.EditMode() == EditModes::ControlPoints) {
        const bool isSwitch = track.IsExternalIOTrack();
        for (const DataTrack::ControlPointPtr& point : track.ControlPoints()) {
            const double y = point->Y();
            if (isSwitch) {
                // Switch tracks hold only 0 or 1 and ignore the range here: 0.4 becomes 0, and 0.5
                // becomes 1.
                point->SetY(y < 0.5 ? 0 : 1);
            } else if (y < minimum) {
                point->SetY(minimum);
            } else if (y > maximum) {
                point->SetY(maximum);
            }
        }
        // The points were changed directly, so the curve between them is worked out again, once
        // for all of them.
        track.Interpolation();
    } else {
        track.ClampPointsToLimits();
    }
    track.RaiseDataChanged();
}

} // namespace

int ProjectPropertiesChange::SampleCountOf(const ProjectPropertyViewModel& form)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(form.TimeLength()).count();
    // Both divisions drop the remainder: 1239 ms gives 123 samples. 9 ms and any negative length
    // give 0 and are refused below. Counting in 64 bits until the check has passed keeps the final
    // cast to int from overflowing.
    const std::int64_t count = std::max<std::int64_t>(milliseconds, 0) / 10;
    if (count < 1 || count > DataTrack::MaxSampleCount) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException(
            "TimeLength", std::to_string(milliseconds) + " ms",
            "A script is 1 to " + std::to_string(DataTrack::MaxSampleCount) + " samples long.");
    }
    return static_cast<int>(count);
}

void ProjectPropertiesChange::ApplyDataTrackProperties(DataTrack& track, const DataTrackProperties& row, bool withId)
{
    if (withId) {
        track.SetID(row.ID());
    }
    track.SetDataName(row.Name());
    track.SetDescription(row.Description());
    track.SetMaximum(row.Maximum());
    track.SetMinimum(row.Minimum());
    track.SetFunction(row.Function());
}

std::unique_ptr<ProjectViewModel> ProjectPropertiesChange::CreateNewProject(const ProjectPropertyViewModel& form,
                                                                            const TrackFactory& newTrack)
{
    // Comes first so that a refused length throws before a project exists.
    const int count = SampleCountOf(form);
    auto project = std::make_unique<ProjectViewModel>();
    ProjectFields::Of(form).ApplyTo(*project);
    for (const auto& row : form.DataTracksProperties().Items()) {
        project->DataTracks().Add(NewFlatTrack(newTrack, *row, count));
    }
    return project;
}

void ProjectPropertiesChange::Apply(ProjectViewModel& project, const ProjectPropertyViewModel& form,
                                    const TrackFactory& newTrack, const std::function<void()>& afterFields)
{
    const int formCount = SampleCountOf(form);
    // Stays open until the method returns, so the recorded track changes and the action pushed at
    // the end undo together. It is declared after the length check, so a refused length opens no
    // batch.
    auto batch = project.UndoHistory().BeginBatch();

    const ProjectFields beforeFields = ProjectFields::Of(project);
    // Holds the tracks by shared pointer along with their old values, before the form overwrites
    // them.
    TrackFieldList beforeTracks;
    for (const TrackPtr& track : project.DataTracks()) {
        beforeTracks.emplace_back(track, TrackFields::Of(*track));
    }

    ProjectFields::Of(form).ApplyTo(project);
    // Runs after the fields are set, so the callback sees the form's values, and before they are
    // read back further down, so what it changes in those fields is part of redo.
    if (afterFields) {
        afterFields();
    }

    const auto& rows = form.DataTracksProperties().Items();
    auto rowWithId = [&rows](int id) {
        return std::any_of(rows.begin(), rows.end(), [id](const auto& row) { return row->ID() == id; });
    };
    // Removal and insertion are recorded in the batch, so undo puts removed tracks back in
    // place with their data and takes added ones out again.
    for (qsizetype i = project.DataTracks().Count() - 1; i >= 0; --i) {
        const TrackPtr track = project.DataTracks().At(i);
        if (!rowWithId(track->ID())) {
            project.DataTracks().Remove(track);
        }
    }
    for (const auto& row : rows) {
        // Looked up afresh for each row, as the previous pass may have added a track.
        const auto& tracks = project.DataTracks().Items();
        const auto existing = std::find_if(tracks.begin(), tracks.end(),
                                           [id = row->ID()](const TrackPtr& track) { return track->ID() == id; });
        if (existing != tracks.end()) {
            // Matched by ID, so the ID needs no writing, and the track keeps its place and its
            // data.
            ApplyDataTrackProperties(**existing, *row, false);
            continue;
        }
        // A project without samples gives its new tracks the form's length.
        const int count = project.PointsCount() > 0 ? project.PointsCount() : formCount;
        TrackPtr track = NewFlatTrack(newTrack, *row, count);
        // A new track takes over the timeline position of the first one, so that it lines up with
        // the tracks already there.
        if (!tracks.empty()) {
            track->SetStartTimePosInSecond(tracks.front()->StartTimePosInSecond());
            track->SetTimePosInSecond(tracks.front()->TimePosInSecond());
        }
        project.DataTracks().Add(std::move(track));
    }

    if (project.PointsCount() != formCount) {
        for (const TrackPtr& track : project.DataTracks()) {
            FitToLength(*track, formCount);
        }
    }
    // Follows the length change, so values added by extending are checked too. Every track is
    // visited because a new minimum or maximum can leave old values outside: with the maximum
    // lowered from 10 to 5, a control point at 8 moves to 5.
    for (const TrackPtr& track : project.DataTracks()) {
        BringIntoRange(*track);
    }

    TrackFieldList afterTracks;
    // Only tracks that were there before and still are. Removed and added ones are covered by the
    // list's own records in the batch.
    for (const auto& [track, fields] : beforeTracks) {
        if (project.DataTracks().Contains(track)) {
            track->NewSnapshot();
            afterTracks.emplace_back(track, TrackFields::Of(*track));
        }
    }
    // Read back from the project instead of copied from the form, so redo restores what the
    // setters and the callback really left.
    const ProjectFields afterFieldsValue = ProjectFields::Of(project);

    TrackFieldList keptBefore;
    for (const auto& [track, fields] : beforeTracks) {
        if (project.DataTracks().Contains(track)) {
            keptBefore.emplace_back(track, fields);
        }
    }
    // Pushed last, after the records of the track list. The lambdas keep the tracks alive through
    // their shared pointers but hold the project by reference, so the action must not be run once
    // the project is gone. They write back only the project's fields and the five properties of
    // each kept track, not its samples.
    project.UndoHistory().Push(std::make_shared<Undo::DelegateAction>(
        [&project, beforeFields, keptBefore] {
            beforeFields.ApplyTo(project);
            for (const auto& [track, fields] : keptBefore) {
                fields.ApplyTo(*track);
            }
        },
        [&project, afterFieldsValue, afterTracks] {
            afterFieldsValue.ApplyTo(project);
            for (const auto& [track, fields] : afterTracks) {
                fields.ApplyTo(*track);
            }
        }));
}

} // namespace Kelvarin::Project
