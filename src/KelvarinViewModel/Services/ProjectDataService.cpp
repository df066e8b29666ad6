/*
 * Turns a project file's record into a live project and copies a live project back into one.
 * Opening parses the file, checks the lists and the sample total, makes the tracks on several
 * workers, then links overlays and adds marks on the calling thread before handing the project to
 * the application's thread. Points live in one pool that tracks refer to by position; loading
 * moves a track's points out of the record where it can, so a record is good for one load. Saving
 * starts with TakeSnapshot, which copies settings and points, and ends with SaveProject, which
 * writes a finished record.
 */
#include "KelvarinViewModel/Services/ProjectDataService.h"

#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "Caldrevo/Core/Script/Limits.h"
#include "Caldrevo/Core/Script/SampleBudget.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Services/ProjectFileException.h"
#include "KelvarinViewModel/Services/ProjectSnapshot.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/HugePages.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Quennick/CommonModule/NumberText.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Kelvarin::Services {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::FunctionsExt;
using Caldrevo::Core::Script::RPoint;
using Interpolation::BezierControlPoint;
using Interpolation::ControlPointList;
using Interpolation::HandleModes;
using Json::CurveStorage;
using Json::PointPool;
using Json::PoolIndexList;
using Json::ProjectStorage;
using Quennick::CommonModule::ArgumentException;
using Quennick::CommonModule::ArgumentNullException;
using Quennick::CommonModule::ArgumentOutOfRangeException;
using Quennick::CommonModule::FormatRoundTrip;
using Quennick::CommonModule::OperationCanceledException;

// The single string behind AppVersion and SetAppVersion, made on first use. It is handed out by
// reference and without a lock, so the version has to be set before another thread may read it.
QString& AppVersionText()
{
    static QString version;
    return version;
}

// The place in the file that an error message names: track 2 and "PointsIndex" give
// "CurvesData[2].PointsIndex".
std::string Where(std::size_t track, const char* member)
{
    return "CurvesData[" + std::to_string(track) + "]." + member;
}

// The entry at position `entry` of a list names no usable pool point.
[[noreturn]] void ThrowBadEntry(const PointPool& pool, std::size_t track, const char* member, std::size_t entry,
                                std::int32_t position)
{
    const std::string where = Where(track, member) + "[" + std::to_string(entry) + "]";
    // The range test comes first because the code after it indexes the pool. A position equal to
    // the pool's size is already outside: with 10 points the last usable one is 9.
    if (position < 0 || static_cast<std::size_t>(position) >= pool.Size()) {
        throw ArgumentOutOfRangeException(member, std::to_string(position),
                                          where + " refers to the pool position " + std::to_string(position) +
                                              ", but the pool holds " + std::to_string(pool.Size()) + " points.");
    }
    const RPoint& point = pool[static_cast<std::size_t>(position)];
    // Reports the coordinate at fault: X when X is not finite, otherwise Y. Callers come here only
    // with a bad entry, so once the position is in range one of the two must be the cause.
    throw ArgumentOutOfRangeException(member, FormatRoundTrip(std::isfinite(point.X) ? point.Y : point.X),
                                      where + " refers to the point " + std::to_string(position) +
                                          ", whose X or Y is not a finite number.");
}

// The track's points: taken from the list when it was read as the pool's points, otherwise
// looked up in the pool, every position and value checked first.
std::vector<RPoint> TakePoints(const PointPool& pool, PoolIndexList& list, std::size_t track, const char* member)
{
    if (list.FromPool) {
        // The reader of the file has already looked the points up and kept the first bad entry, so
        // that entry is reported here without walking the list again. Index is the place in the
        // list, Position the place in the pool.
        if (const auto& fault = list.FromPool->FirstFault) {
            ThrowBadEntry(pool, track, member, fault->Index, fault->Position);
        }
        // The points are moved, not copied, which leaves the list without them. Anything else that
        // needs them, such as CheckSampleBudget, has to run earlier.
        return std::move(list.FromPool->Points);
    }
    // Checked before the reserve below, so an overlong list is refused without first taking memory
    // for it.
    if (list.size() > static_cast<std::size_t>(DataTrack::MaxSampleCount)) {
        throw ArgumentOutOfRangeException(member, std::to_string(list.size()),
                                          Where(track, member) + " holds " + std::to_string(list.size()) +
                                              " points, more than a track of 24 hours (" +
                                              std::to_string(DataTrack::MaxSampleCount) + ").");
    }
    std::vector<RPoint> points;
    points.reserve(list.size());
    // The advice needs the final buffer, so it follows the reserve and comes before the loop first
    // writes to it. The loop adds no more than list.size() points, so the buffer does not move
    // afterwards.
    Quennick::CommonModule::AdviseHugePages(points.data(), list.size() * sizeof(RPoint));
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::int32_t position = list[k];
        // The order of the tests matters: the pool is read only after the position is known to be
        // inside it. The whole entry is then checked for finite values, so later steps can compare
        // and convert X and Y freely.
        if (position < 0 || static_cast<std::size_t>(position) >= pool.Size() ||
            !std::isfinite(pool[static_cast<std::size_t>(position)].X) ||
            !std::isfinite(pool[static_cast<std::size_t>(position)].Y)) {
            ThrowBadEntry(pool, track, member, k, position);
        }
        points.push_back(pool[static_cast<std::size_t>(position)]);
    }
    return points;
}

// The cores that other work leaves idle, at least one: on a busy machine, workers beyond them
// would only contend with that work and with each other for the same cores.
std::size_t IdleCores()
{
    // hardware_concurrency may return 0 when the count is unknown; that becomes one core.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
#ifdef __linux__
    double load = 0;
    if (::getloadavg(&load, 1) == 1 && std::isfinite(load) && load > 0) {
        // The one-minute load average, rounded and capped at the core count so that the
        // subtraction below cannot wrap. On 8 cores a load of 2.6 counts as 3 busy and leaves 5; a
        // load of 12 counts as 8 busy and still leaves 1.
        const auto busy = static_cast<std::size_t>(std::min(std::round(load), static_cast<double>(cores)));
        return std::max<std::size_t>(1, cores - busy);
    }
#endif
    return cores;
}

// A control point sizes its track (largest X + 1 samples), so one beyond 24 hours is refused
// before the track is resized.
void CheckControlPointXs(const std::vector<RPoint>& points, std::size_t track)
{
    for (std::size_t k = 0; k < points.size(); ++k) {
        // For a limit of N samples, X = N - 0.5 still fits, as its whole part plus one is N, while
        // X = N would need N + 1. The values are finite by now because TakePoints has checked
        // them.
        if (points[k].X >= static_cast<double>(DataTrack::MaxSampleCount)) {
            throw ArgumentOutOfRangeException("X", FormatRoundTrip(points[k].X),
                                              Where(track, "PointsIndex") + "[" + std::to_string(k) +
                                                  "] is a control point at X = " + FormatRoundTrip(points[k].X) +
                                                  ", beyond a track of 24 hours (" +
                                                  std::to_string(DataTrack::MaxSampleCount) + " samples).");
        }
    }
}

// The samples the tracks will span, before any track is made.
void CheckSampleBudget(const std::vector<CurveStorage>& curves, const PointPool& pool)
{
    constexpr std::int64_t maxTrack = Caldrevo::Core::Script::MaxSamplesPerTrack;
    Caldrevo::Core::Script::SampleBudget budget("The tracks");
    for (const CurveStorage& curve : curves) {
        // A track of direct points spans one sample for each list entry; control points replace
        // this figure below.
        std::int64_t span = static_cast<std::int64_t>(curve.PointsIndex.Count());
        if (curve.EditMode == EditModes::ControlPoints) {
            // Positions and values are checked when the track is loaded; only the span counts here.
            span = 0;
            const auto count = [&span](double x) {
                // Not-a-number fails both comparisons, so it is passed over along with negative
                // and oversized values. This also keeps the conversion to an integer within range.
                // Control points at X = 0, 40 and 99.7 give a span of 100.
                if (x >= 0 && x < static_cast<double>(maxTrack)) {
                    span = std::max(span, static_cast<std::int64_t>(x) + 1);
                }
            };
            if (curve.PointsIndex.FromPool) {
                for (const RPoint& point : curve.PointsIndex.FromPool->Points) {
                    count(point.X);
                }
            }
            // The points may be held as ready values, as positions or both; taking the maximum
            // means that a point seen twice does no harm. Positions outside the pool are skipped
            // here and refused later by TakePoints.
            for (const std::int32_t position : curve.PointsIndex) {
                if (position >= 0 && static_cast<std::size_t>(position) < pool.Size()) {
                    count(pool[static_cast<std::size_t>(position)].X);
                }
            }
        }
        budget.Add(span);
    }
}

// Refuses numbers that name no member of their enumeration. It has to come before the points are
// loaded, since LoadTrackPoints treats every mode other than Direct as control points and would
// take an unknown one for that.
void CheckEnumerations(const CurveStorage& curve, std::size_t track)
{
    if (!FunctionsExt::IsDefined(curve.Function)) {
        const std::string value = std::to_string(static_cast<int>(curve.Function));
        throw ArgumentOutOfRangeException("Function", value,
                                          Where(track, "Function") + " is " + value + ", which is no known function.");
    }
    if (curve.EditMode != EditModes::Direct && curve.EditMode != EditModes::ControlPoints) {
        const std::string value = std::to_string(static_cast<int>(curve.EditMode));
        throw ArgumentOutOfRangeException("EditMode", value,
                                          Where(track, "EditMode") + " is " + value + ", which is no known edit mode.");
    }
}

// Entries for positions outside the list are skipped; a later entry for the same point wins.
void ApplyHandles(ControlPointList& points, const decltype(CurveStorage::Handles)& handles)
{
    if (!handles) {
        return;
    }
    for (const Json::HandleStorage& handle : *handles) {
        if (handle.PointIndex < 0 || static_cast<std::size_t>(handle.PointIndex) >= points.size()) {
            continue;
        }
        BezierControlPoint& point = *points[static_cast<std::size_t>(handle.PointIndex)];
        // The mode goes in before the offsets, so that the stored offsets are written after
        // anything that setting the mode does to them.
        point.SetHandleMode(handle.Mode);
        point.SetInOffsetX(handle.InOffsetX);
        point.SetInOffsetY(handle.InOffsetY);
        point.SetOutOffsetX(handle.OutOffsetX);
        point.SetOutOffsetY(handle.OutOffsetY);
    }
}

// Fills a track whose settings are already in place. The curve's edit mode decides whether its
// points become samples or control points; reference points are loaded the same way for both. Both
// lists are taken out of the curve, so this runs once for each curve.
void LoadTrackPoints(DataTrack& track, const PointPool& pool, CurveStorage& curve, std::size_t position,
                     const std::stop_token& stop)
{
    std::vector<RPoint> points = TakePoints(pool, curve.PointsIndex, position, "PointsIndex");
    if (curve.EditMode == EditModes::Direct) {
        track.LoadDirectPoints(std::move(points));
    } else {
        // Must come before LoadControlPoints, which sizes the track by the largest X.
        CheckControlPointXs(points, position);
        ControlPointList controlPoints;
        controlPoints.reserve(points.size());
        for (const RPoint& point : points) {
            controlPoints.push_back(BezierControlPoint::From(point));
        }
        // Handles name their point by its place in the stored list, which is the order of
        // controlPoints here. They are applied while this function still owns the list, before it
        // is moved into the track.
        ApplyHandles(controlPoints, curve.Handles);
        track.LoadControlPoints(std::move(controlPoints), stop);
    }
    track.LoadRefPoints(TakePoints(pool, curve.RefPointsIndex, position, "RefPointsIndex"));
}

// Copies one track into a form that no longer depends on it. PointsIndex and RefPointsIndex stay
// empty, because pool positions exist only once BuildStorage has gathered the points of all
// tracks.
TrackSnapshot SnapshotOf(const Project::ProjectViewModel& project, const DataTrack& track)
{
    TrackSnapshot snapshot;
    CurveStorage& curve = snapshot.Curve;
    curve.MaxY = track.Maximum();
    curve.MinY = track.Minimum();
    curve.EditMode = track.EditMode();
    curve.Index = track.ID();
    // A null text is left out of the record, while an empty one is kept as empty. LoadTrack turns
    // a missing text back into a null QString.
    curve.Name = track.DataName().isNull() ? std::nullopt : std::optional(track.DataName());
    curve.Description = track.Description().isNull() ? std::nullopt : std::optional(track.Description());
    curve.Function = track.Function();
    curve.InvertY = track.InvertY();

    std::vector<std::int32_t> overlays;
    for (const QPointer<DataTrack>& overlay : track.OverlayTracks()) {
        const auto& tracks = project.DataTracks();
        for (qsizetype k = 0; k < tracks.Count(); ++k) {
            // An overlay is stored as its place in the project's track list, not as its ID, which
            // is how Load looks it up again. An overlay that has been deleted, or is not in the
            // project, matches nothing and is dropped.
            if (overlay && tracks[k].get() == overlay.data()) {
                overlays.push_back(static_cast<std::int32_t>(k));
                break;
            }
        }
    }
    // Without overlays the member stays unset, and Load skips such a curve.
    if (!overlays.empty()) {
        curve.OverlayIndexes = std::move(overlays);
    }

    // Held until the function returns, so the reference points, points and handles all come from
    // the same state of the track. The settings and overlays above are read before the lock is
    // taken.
    const std::lock_guard lock(track.SyncRoot());
    snapshot.RefPoints = track.RefPoints();
    if (track.EditMode() == EditModes::Direct) {
        snapshot.Points = track.Points();
        return snapshot;
    }
    snapshot.Points.reserve(track.ControlPoints().size());
    for (const auto& point : track.ControlPoints()) {
        if (point->HandleMode() != HandleModes::Auto) {
            if (!curve.Handles) {
                curve.Handles.emplace();
            }
            // The index is the number of points copied so far, so the handle has to be recorded
            // before its point is appended. For the third control point the size is still 2, which
            // is its position. Points in Auto mode get no entry.
            curve.Handles->push_back({static_cast<std::int32_t>(snapshot.Points.size()), point->HandleMode(),
                                      point->InOffsetX(), point->InOffsetY(), point->OutOffsetX(),
                                      point->OutOffsetY()});
        }
        snapshot.Points.push_back(point->Position());
    }
    return snapshot;
}

} // namespace

ProjectDataService::ProjectDataService(TrackFactory trackFactory, Clock clock)
    : m_trackFactory(std::move(trackFactory)), m_clock(std::move(clock))
{
    // Tests the member, since the argument has been moved from. Without a factory no track could
    // be made, so this fails at start-up instead of at the first file. A missing clock is replaced
    // by the local time.
    if (!m_trackFactory) {
        throw ArgumentNullException("trackFactory");
    }
    if (!m_clock) {
        m_clock = [] { return QDateTime::currentDateTime(); };
    }
}

QString ProjectDataService::AppVersion()
{
    return AppVersionText();
}

void ProjectDataService::SetAppVersion(const QString& version)
{
    AppVersionText() = version;
}

// The empty token can never be asked to stop, so this form runs to its end or fails.
std::unique_ptr<Project::ProjectViewModel> ProjectDataService::LoadProject(ProjectStorage storage)
{
    return Load(std::move(storage), {});
}

// Builds the whole project from the record, which it owns and uses up. The order is fixed: the
// sample total is checked while the curves still hold their points, overlays are linked once every
// track exists, and the change flag and the thread are settled last.
std::unique_ptr<Project::ProjectViewModel> ProjectDataService::Load(ProjectStorage storage, const std::stop_token& stop)
{
    if (!storage.CurvesData) {
        throw ArgumentException("CurvesData is null; the document lists its tracks even when it has none.", "CurvesData");
    }
    if (!storage.Marks) {
        throw ArgumentException("Marks is null; the document lists its marks even when it has none.", "Marks");
    }
    auto project = std::make_unique<Project::ProjectViewModel>();
    project->SetReferenceVideo(storage.VideoFileName);
    project->SetVideoOffsetMs(storage.VideoOffsetMs);
    project->SetMotionMode(storage.MotionMode);
    project->SetLimits(storage.Limits);
    project->SetTurntableLimits(storage.Turntable);
    project->SetGeometry(storage.Geometry);

    // Points into storage, which lives until the function returns. A file without metadata gives
    // empty texts and no times.
    const Json::ProjectMetadata* metadata = storage.Metadata ? &*storage.Metadata : nullptr;
    project->SetAuthor(metadata ? metadata->Author : QString());
    project->SetNotes(metadata ? metadata->Notes : QString());
    project->SetCreatedAt(metadata ? metadata->CreatedAt : std::nullopt);
    project->SetModifiedAt(metadata ? metadata->ModifiedAt : std::nullopt);

    std::vector<CurveStorage>& curves = *storage.CurvesData;
    // Has to precede LoadTracks, which moves the point lists away and takes the memory that this
    // check is there to limit.
    CheckSampleBudget(curves, storage.AllPoints);
    for (std::shared_ptr<DataTrack>& track : LoadTracks(curves, storage.AllPoints, stop)) {
        project->DataTracks().Add(std::move(track));
    }

    const auto& tracks = project->DataTracks();
    // A second pass, because an overlay may be a track that comes later in the file. Positions
    // outside the list and a track's own position are ignored: with three tracks, the list 0, 1, 7
    // on track 1 adds only track 0.
    for (std::size_t position = 0; position < curves.size(); ++position) {
        if (!curves[position].OverlayIndexes) {
            continue;
        }
        for (const std::int32_t k : *curves[position].OverlayIndexes) {
            if (k >= 0 && k < tracks.Count() && static_cast<std::size_t>(k) != position) {
                tracks[static_cast<qsizetype>(position)]->OverlayTracks().append(tracks[k].get());
            }
        }
    }

    for (const Json::MarkStorage& stored : *storage.Marks) {
        auto mark = std::make_shared<Mark>();
        mark->SetColor(stored.Color);
        mark->SetTitle(stored.Title);
        mark->SetX(stored.X);
        project->Marks().Add(std::move(mark));
    }

    // Comes after the last setter and the last mark, so that filling the project in does not leave
    // it marked as changed.
    if (project->AnyChange()) {
        project->SetAnyChange(false);
    }
    // A file may be read on a worker; the project is used on the UI thread.
    if (const QCoreApplication* application = QCoreApplication::instance();
        application && application->thread() != QThread::currentThread()) {
        // Qt lets an object be moved only from the thread it belongs to, so this is done here, on
        // the thread that built it. After this line the project belongs to the application's
        // thread and is not touched here again.
        project->MoveToThread(application->thread());
    }
    return project;
}

// Makes one complete track on the worker that calls it. The factory therefore runs on several
// threads at once and must allow that. The settings are put in before the points, and a failure
// leaves only the unfinished track to be dropped.
std::shared_ptr<DataTrack> ProjectDataService::LoadTrack(CurveStorage& curve, const PointPool& pool, std::size_t position,
                                                      const std::stop_token& stop) const
{
    CheckEnumerations(curve, position);
    std::shared_ptr<DataTrack> track = m_trackFactory();
    track->SetID(curve.Index);
    track->SetDataName(curve.Name.value_or(QString()));
    track->SetDescription(curve.Description.value_or(QString()));
    track->SetMaximum(curve.MaxY);
    track->SetMinimum(curve.MinY);
    track->SetFunction(curve.Function);
    track->SetEditMode(curve.EditMode);
    // Before any point is loaded, so the stored values are taken as they are.
    track->SetInvertY(curve.InvertY);
    LoadTrackPoints(*track, pool, curve, position, stop);
    return track;
}

std::vector<std::shared_ptr<DataTrack>> ProjectDataService::LoadTracks(std::vector<CurveStorage>& curves,
                                                                       const PointPool& pool,
                                                                       const std::stop_token& stop) const
{
    // Beside parsing, making a long project's tracks takes most of an open's time, and each
    // track is independent of the others. Each is made on a worker, so it is seen by no other
    // thread (a track not on the application's thread publishes nothing) until it is complete
    // and handed to this thread. Tracks are taken in order and none is begun after a failure,
    // so the failure reported is always the first in the file.
    QThread* const owner = QThread::currentThread();
    // Both lists get their full size up front, so each worker writes only the elements of the
    // positions it took and no lock is needed. For the same reason a worker may move points out of
    // its own curve, while the pool is only read.
    std::vector<std::shared_ptr<DataTrack>> tracks(curves.size());
    std::vector<std::exception_ptr> failures(curves.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        // The counter hands each position to exactly one worker. A worker leaves when the
        // positions run out, a track has failed or a stop is requested, so some entries may stay
        // null; the checks after the join see to it that such a list is not returned.
        for (std::size_t position = next++; position < curves.size() && !failed && !stop.stop_requested();
             position = next++) {
            try {
                std::shared_ptr<DataTrack> track = LoadTrack(curves[position], pool, position, stop);
                // The worker has to do this itself, because a QObject can be moved only by the
                // thread it lives on.
                track->moveToThread(owner);
                tracks[position] = std::move(track);
            } catch (...) {
                // An exception that left the thread's function would end the program, so it is
                // kept here and thrown again by the calling thread.
                failures[position] = std::current_exception();
                failed = true;
            }
        }
    };
    {
        const std::size_t workers = std::min(curves.size(), IdleCores());
        // Leaving this block destroys the jthreads, which joins them. Only after that may the
        // results and failures be read. With no curves there are no workers and the result is an
        // empty list.
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (std::size_t k = 0; k < workers; ++k) {
            threads.emplace_back(work);
        }
    }
    // Looked at before the failures, so that stopping is reported as a cancellation even when a
    // track also failed.
    if (stop.stop_requested()) {
        throw OperationCanceledException();
    }
    // The search runs in file order, so of several recorded failures the one with the lowest
    // position is thrown.
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    return tracks;
}

// Copies everything a save needs, each track under its own lock. The pool and the curve list are
// left for BuildStorage, so the heavier work can be done on another thread.
ProjectSnapshot ProjectDataService::TakeSnapshot(const Project::ProjectViewModel& project,
                                                 const std::optional<QString>& videoFileName)
{
    ProjectSnapshot snapshot;
    ProjectStorage& storage = snapshot.Project;
    storage.VideoFileName = videoFileName;
    storage.VideoOffsetMs = project.VideoOffsetMs();
    storage.MotionMode = project.MotionMode();
    storage.TimeLength = std::chrono::duration_cast<Quennick::CommonModule::TimeSpan>(
        Caldrevo::Core::Script::SampleDuration(project.PointsCount()));
    storage.Limits = project.Limits();
    storage.Turntable = project.TurntableLimits();
    storage.Geometry = project.Geometry();
    storage.SchemaVersion = ProjectStorage::CurrentSchemaVersion;

    Json::ProjectMetadata& metadata = storage.Metadata.emplace();
    metadata.Author = project.Author();
    metadata.Notes = project.Notes();
    // A project without a creation time gets the present one; an existing time is kept through
    // every later save. The modified time is always taken anew.
    metadata.CreatedAt = project.CreatedAt() ? *project.CreatedAt() : m_clock();
    metadata.ModifiedAt = m_clock();
    metadata.AppVersion = AppVersion();

    snapshot.Tracks.reserve(static_cast<std::size_t>(project.DataTracks().Count()));
    for (const auto& track : project.DataTracks()) {
        snapshot.Tracks.push_back(SnapshotOf(project, *track));
    }

    Json::MarkList& marks = storage.Marks.emplace();
    for (const auto& mark : project.Marks()) {
        marks.push_back({mark->Title(), mark->Color(), mark->X()});
    }
    return snapshot;
}

OpenedProject ProjectDataService::OpenProject(const QString& path, std::stop_token stop)
{
    try {
        auto storage = Quennick::CommonModule::JsonExt2::FromJsonFile<Json::ProjectStorage>(path, stop);
        OpenedProject opened;
        // Version details are read here because the next steps move the record into Load.
        opened.SchemaVersion = storage.SchemaVersion;
        if (storage.Metadata) {
            opened.AppVersion = storage.Metadata->AppVersion;
        }
        opened.Project = Load(std::move(storage), stop);
        return opened;
    } catch (const OperationCanceledException&) {
        // A cancelled open passes through unwrapped, so the caller can tell it from a file that
        // could not be opened.
        throw;
    } catch (const std::exception& error) {
        // Wraps the error with the file's name and keeps the cause nested inside, whether it came
        // from reading, parsing or building the project.
        std::throw_with_nested(
            ProjectFileException("Could not open the project file " + path.toStdString() + ": " + error.what(), path));
    }
}

// Writes a finished record, so it touches neither the project nor its tracks and holds no lock on
// them.
void ProjectDataService::SaveProject(const Json::ProjectStorage& storage, const QString& path, bool indented) const
{
    try {
        Quennick::CommonModule::JsonExt2::ToJsonFile(storage, path, indented);
    } catch (const std::exception& error) {
        std::throw_with_nested(
            ProjectFileException("Could not save the project file " + path.toStdString() + ": " + error.what(), path));
    }
}

} // namespace Kelvarin::Services
