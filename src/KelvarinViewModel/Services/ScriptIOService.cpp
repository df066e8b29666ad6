/*
 * Exports a project's tracks as CSV text or as a script record, and imports script rows and switch
 * events into tracks. Exports read the tracks on the calling thread; only the finished CSV text
 * goes to a background thread, whose result arrives through a future. Values of an inverted track
 * change sign on the way out and again on the way in, so the files hold the uninverted values.
 * Imports replace or overwrite points in the tracks they are given and finish with a new snapshot.
 */
#include "KelvarinViewModel/Services/ScriptIOService.h"

#include "Caldrevo/Core/Script/CsvWriter.h"
#include "Caldrevo/Core/Script/FloatJsonConverter.h"
#include "Caldrevo/Core/Script/FunctionsExt.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTrackImportSetting.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/JsonExt2.h"

#include <QPromise>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kelvarin::Services {
namespace {

using namespace Caldrevo::Core::Script;
using Quennick::CommonModule::ArgumentOutOfRangeException;
using Quennick::CommonModule::TimeSpan;

// Whole samples with halves to the even neighbour; not-a-number gives 0 and values beyond the
// 32-bit range its limits.
std::int32_t RoundToSample(double x)
{
    // The usual rounding mode sends 2.5 to 2 and 3.5 to 4.
    return Quennick::CommonModule::SaturateToInt32(std::nearbyint(x));
}

const RowSlot CheckedSlot(Functions function)
{
    // Undefined functions are refused before the lookup, so SlotOf is asked only about known ones.
    if (!FunctionsExt::IsDefined(function)) {
        throw ArgumentOutOfRangeException("function", std::to_string(static_cast<int>(function)));
    }
    return FunctionsExt::SlotOf(function);
}

void AddControlPoint(DataTrack& track, double x, double y)
{
    track.TryAddControlPoint(std::make_shared<DataTrack::ControlPoint>(x, y), true, false, false);
}

} // namespace

// Builds the text before returning, so the background thread never reads a track. An error in
// building it is not thrown but delivered through the future, as a failed write is, and callers
// have one place to look.
QFuture<void> ScriptIOService::ExportToCsvAsync(const Project::ProjectViewModel& project, const QString& path) const
{
    std::string text;
    try {
        text = BuildCsvText(project.MotionMode(), project.DataTracks().Items());
    } catch (...) {
        QPromise<void> failed;
        failed.start();
        failed.setException(std::current_exception());
        failed.finish();
        return failed.future();
    }
    return WriteCsvFileAsync(std::move(text), path);
}

OrvanePoseScript ScriptIOService::BuildOrvanePoseScript(const Project::ProjectViewModel& project) const
{
    return BuildOrvanePoseScript(project.MotionMode(), project.DataTracks().Items());
}

OrvanePoseScript ScriptIOService::BuildOrvanePoseScript(MotionModes mode, std::span<const TrackPtr> tracks)
{
    OrvanePoseScript record;
    record.MotionMode = mode;
    std::int64_t pointsCount = 0;
    for (const TrackPtr& track : tracks) {
        // The longest track sets the length of the whole script.
        pointsCount = std::max<std::int64_t>(pointsCount, track->DataLength());
    }
    record.TimeLength = std::chrono::duration_cast<TimeSpan>(Caldrevo::Core::Script::SampleDuration(pointsCount));

    record.CurvesData.reserve(tracks.size());
    for (const TrackPtr& track : tracks) {
        // The record's points carry only a position and a value, so a curve shaped by handles is
        // written out as its samples and marked Direct.
        const bool dense = track->EditMode() == EditModes::Direct || track->HasBezierHandles();
        OrvaneDataTrack& data = record.CurvesData.emplace_back();
        data.Index = track->ID();
        // A track's texts start empty and are never null, so the file always has them.
        data.Name = track->DataName();
        data.Description = track->Description();
        data.Function = track->Function();
        data.EditMode = dense ? EditModes::Direct : track->EditMode();
        const double sign = track->InvertY() ? -1.0 : 1.0;
        if (dense) {
            const auto& samples = track->Points();
            data.Points.reserve(samples.size());
            for (const RPoint& sample : samples) {
                // No position is stored, because a sample's place in the list is its position.
                data.Points.emplace_back(std::nullopt, ConvertedFloat{FloatJsonConverter::ToSingle(sign * sample.Y)});
            }
            continue;
        }
        const auto& controlPoints = track->ControlPoints();
        data.Points.reserve(controlPoints.size());
        for (const auto& point : controlPoints) {
            const std::int32_t x = RoundToSample(point->X());
            const float y = FloatJsonConverter::ToSingle(sign * point->Y());
            // Zeros are left out of the record, and the test is made on the converted values: X =
            // 0.4 rounds to 0 and is omitted, as is the negative zero that inverting a 0 gives.
            data.Points.emplace_back(x == 0 ? std::nullopt : std::optional(x),
                                     y == 0 ? std::nullopt : std::optional(ConvertedFloat{y}));
        }
    }
    return record;
}

std::string ScriptIOService::BuildCsvText(MotionModes mode, std::span<const TrackPtr> tracks)
{
    if (tracks.empty()) {
        throw Quennick::CommonModule::InvalidOperationException("A project without tracks cannot be exported.");
    }
    std::size_t rows = 0;
    std::vector<Functions> functions;
    functions.reserve(tracks.size());
    for (const TrackPtr& track : tracks) {
        rows = std::max<std::size_t>(rows, track->Points().size());
        functions.push_back(track->Function());
    }
    const int columnCount = CsvWriter::ColumnCountFor(functions);
    const auto columns = static_cast<std::size_t>(columnCount);
    // One row for each sample of the longest track, all starting at 0, so shorter tracks and
    // columns without a track read as 0.
    std::vector<double> table(rows * columns, 0.0);
    for (const TrackPtr& track : tracks) {
        const auto& samples = track->Points();
        if (track->Function() == Functions::Unset || samples.empty()) {
            continue;
        }
        // The column is used without a test because tracks with no function were skipped above.
        const auto column = static_cast<std::size_t>(*CsvWriter::ColumnOf(track->Function()));
        const double sign = track->InvertY() ? -1.0 : 1.0;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            // The table is stored row by row: with 8 columns, sample 3 of column 2 lands at 3 * 8
            // + 2 = 26. If two tracks share a function, the later one overwrites the rows it
            // covers.
            table[k * columns + column] = sign * samples[k].Y;
        }
    }
    return CsvWriter::BuildText(mode, columnCount, table);
}

QFuture<void> ScriptIOService::WriteCsvFileAsync(std::string text, const QString& path) const
{
    PruneWrites();
    auto write = std::make_unique<BackgroundWrite>();
    BackgroundWrite* job = write.get();
    job->Promise.start();
    // The future is taken before the thread starts. The job sits behind a unique_ptr, so its
    // address stays the same when the pointer is moved into the list.
    QFuture<void> future = job->Promise.future();
    m_writes.push_back(std::move(write));
    job->Thread = std::jthread([job, text = std::move(text), path]() mutable {
        try {
            text.insert(0, CsvWriter::Utf8Bom);
            Quennick::CommonModule::JsonExt2::WriteFile(path, text);
        } catch (...) {
            job->Promise.setException(std::current_exception());
        }
        // Finishing is needed after a failure too, or waiters would never wake. Done is set last,
        // since from then on PruneWrites may destroy the job.
        job->Promise.finish();
        job->Done.store(true, std::memory_order_release);
    });
    return future;
}

void ScriptIOService::PruneWrites() const
{
    // Removing a job joins its thread, which has nothing left to do once Done is set. The acquire
    // pairs with the worker's release.
    m_writes.remove_if([](const std::unique_ptr<BackgroundWrite>& write) {
        return write->Done.load(std::memory_order_acquire);
    });
}

ScriptIOService::~ScriptIOService()
{
    // Each write's thread is joined before its promise goes (members in reverse order).
    m_writes.clear();
}

void ScriptIOService::ImportDataToViewers(const Script& script, const QList<DataTrackImportSetting*>& rows) const
{
    const std::size_t scriptRows = script.Items.size();
    for (DataTrackImportSetting* row : rows) {
        DataTrack* track = row != nullptr ? row->DataTrack() : nullptr;
        if (track == nullptr || !row->Import() || track->Function() == Functions::Unset) {
            continue;
        }
        const RowSlot slot = CheckedSlot(track->Function());
        if (slot.Kind == RowSlotKind::IoState) {
            track->SetEditMode(EditModes::ControlPoints);
            track->ClearControlPoints();
            const auto sampleCount = static_cast<std::size_t>(track->DataLength());
            const std::size_t end = std::min(sampleCount, scriptRows);
            for (std::size_t j = 0; j < end; ++j) {
                // Rows without a state add no point, so the output keeps the state of the row
                // before.
                const std::optional<bool> state = script.Items[j].IoStates[static_cast<std::size_t>(slot.Index)];
                if (state) {
                    AddControlPoint(*track, static_cast<double>(j), *state ? 1.0 : 0.0);
                }
            }
            const double last = static_cast<double>(sampleCount) - 1;
            const auto& points = track->ControlPoints();
            if (!points.empty()) {
                // Carries the last state on to the track's end: in a track of 100 samples, states
                // at rows 10 and 20 give points at 10, 20 and 99. With no state at all the output
                // is a flat 0.
                if (points.back()->X() < last) {
                    AddControlPoint(*track, last, points.back()->Y());
                }
            } else if (sampleCount > 0) {
                AddControlPoint(*track, 0, 0);
                AddControlPoint(*track, last, 0);
            }
            track->Interpolation();
        } else {
            track->SetEditMode(EditModes::Direct);
            const double sign = track->InvertY() ? -1.0 : 1.0;
            auto edit = track->EditPoints();
            std::vector<RPoint>& samples = edit.Points();
            // Only the rows both sides have are written; samples beyond the script keep their
            // values, as do those whose script value is not finite.
            const std::size_t end = std::min(samples.size(), scriptRows);
            for (std::size_t i = 0; i < end; ++i) {
                const ScriptItem& item = script.Items[i];
                const double value =
                    slot.Kind == RowSlotKind::Turntable ? item.Turntable : item.Values[static_cast<std::size_t>(slot.Index)];
                if (std::isfinite(value)) {
                    samples[i] = RPoint{static_cast<double>(i), sign * value};
                }
            }
        }
        track->SetEditAreaStart(0);
        track->SetEditAreaEnd(0);
        track->SetEditAreaState(0);
        track->NewSnapshot();
        track->RaiseDataChanged();
    }
}

// Replaces the track's control points with the switch events that fall inside it and returns how
// many did not. For 100 samples and events at 10 (on), 20 (off) and 150, the points are 0 off, 10
// on, 20 off and 99 off, and the result is 1.
int ScriptIOService::ApplyIoScriptItems(std::span<const IoScriptItems> items, DataTrack& track) const
{
    if (items.empty()) {
        return 0;
    }
    const double last = static_cast<double>(track.DataLength()) - 1;
    const auto sampleOf = [](const IoScriptItems& item) {
        // A count of 1,500,000 becomes 150 and then sample 15. Fractions are kept, not rounded.
        return static_cast<double>(item.Time.count()) / 10000.0 / 10.0;
    };
    std::vector<std::pair<double, int>> inRange;
    for (const IoScriptItems& item : items) {
        const double x = sampleOf(item);
        if (x >= 0 && x <= last) {
            inRange.emplace_back(x, item.SwitchState);
        }
    }
    const auto outside = static_cast<int>(items.size() - inRange.size());
    // Returns before anything is cleared, so a track that no event fits stays as it was. An empty
    // track ends here too, as its last sample is -1.
    if (inRange.empty()) {
        return outside;
    }
    track.ClearControlPoints();
    // The earliest item decides whether the output starts off, whatever the items' order.
    const double earliest = std::min_element(inRange.begin(), inRange.end())->first;
    if (earliest > 0) {
        AddControlPoint(track, 0, 0);
    }
    for (const auto& [x, state] : inRange) {
        AddControlPoint(track, x, state);
    }
    const auto& points = track.ControlPoints();
    if (points.back()->X() < last) {
        AddControlPoint(track, last, points.back()->Y());
    }
    track.Interpolation();
    track.NewSnapshot();
    return outside;
}

} // namespace Kelvarin::Services
