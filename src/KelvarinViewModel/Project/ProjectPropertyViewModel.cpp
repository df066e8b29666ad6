/*
 * Holds the working state behind a project-properties form and fills parts of it from a motion
 * controller, a turntable and a picked video file. Commands built on first use lead to the methods
 * below, and the form's setters store each value and raise its notification. The controller is
 * read directly on the calling thread, while the turntable, file picker and video probe return
 * futures that come back through WhenFinished. ResultOf then sorts each outcome into a value, a
 * cancellation or an exception. The mode setter and the controller read both address the first six
 * track rows by position, so their tables must keep the same order.
 */
#include "KelvarinViewModel/Project/ProjectPropertyViewModel.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Project/PlatformRecordSetters.h"
#include "KelvarinViewModel/Services/IFilePickerService.h"
#include "KelvarinViewModel/Services/IVideoMetadataService.h"
#include "KelvarinViewModel/TextTemplate.h"
#include "Quennick/CommonModule/LogException.h"

#include <QPromise>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>
#include <array>
#include <utility>

namespace Kelvarin::Project {

using Caldrevo::Core::Script::Functions;
using KelvarinViewModel::CurrentPlatform;
using Quennick::CommonModule::ExceptionHandler;
using Quennick::CommonModule::LogException;

namespace {

// The finished future's result; rethrows its failure (the original exception where the pool
// wrapped it), and gives none when it was cancelled.
template <typename T>
std::optional<T> ResultOf(QFuture<T> finished)
{
    // Reads the whole list rather than the single result, because a cancelled future has no result
    // to fetch and yields an empty list instead.
    QList<T> results;
    try {
        results = finished.results();
    } catch (const QUnhandledException& wrapped) {
        // The wrapper may carry no exception; then the wrapper itself is rethrown by the plain
        // throw below, so a failure is not mistaken for a cancellation.
        if (wrapped.exception()) {
            std::rethrow_exception(wrapped.exception());
        }
        throw;
    }
    return results.isEmpty() ? std::nullopt : std::optional<T>(results.front());
}

} // namespace

ProjectPropertyViewModel::ProjectPropertyViewModel(IMotionController* motionBase,
                                                   std::shared_ptr<ITurntableLink> turntable,
                                                   Services::IFilePickerService& filePicker,
                                                   Services::IVideoMetadataService& videoMetadata, QObject* parent)
    : ViewModelBase(parent)
    , m_turntable(std::move(turntable))
    , m_filePicker(filePicker)
    , m_videoMetadata(videoMetadata)
    , m_optionalFunctions{QStringLiteral("Unset"),          QStringLiteral("Turntable"),
                          QStringLiteral("External IO Y1"), QStringLiteral("External IO Y2"),
                          QStringLiteral("External IO Y3"), QStringLiteral("External IO Y4")}
    , m_referenceVideo(QStringLiteral(""))
    , m_author(QStringLiteral(""))
    , m_notes(QStringLiteral(""))
{
    // Goes through the setter so that the subscription is made along with the pointer. With a null
    // controller the setter returns at once, since the member already starts as null.
    SetMotionBase(motionBase);
    // The link notices its changes on its own thread; the form re-evaluates on its own, and
    // the connection ends with the form.
    if (m_turntable) {
        // The link is set only in this constructor, so unlike the controller's, this connection
        // never has to be replaced and its handle is not kept.
        m_turntable->ConnectIsConnectedChanged(
            this, [this] { m_readFromTurntableCommand.RaiseCanExecuteChanged(); }, Qt::QueuedConnection);
    }
    // The labels are looked up once per form. This list also decides which modes can be shown as
    // selected, as SetMotionMode searches it.
    m_motionModeItems = {{MotionModes::Pose, CurrentPlatform::Loc(QStringLiteral("LangRes_MotionMode_Pose"))},
                         {MotionModes::StrokePercent,
                          CurrentPlatform::Loc(QStringLiteral("LangRes_MotionMode_StrokePercent"))}};
}

ProjectPropertyViewModel::~ProjectPropertyViewModel() = default;

// The controller is not owned: it must stay alive until another one, or null, is set here.
void ProjectPropertyViewModel::SetMotionBase(IMotionController* value)
{
    if (value == m_motionBase) {
        return;
    }
    // Must come before the new connection overwrites the handle, or the former controller would go
    // on triggering the command. On the first call the handle is empty and this does nothing.
    disconnect(m_motionBaseConnection);
    m_motionBase = value;
    if (m_motionBase) {
        m_motionBaseConnection = m_motionBase->ConnectIsConnectedChanged(
            this, [this] { m_readFromMotionPlatformCommand.RaiseCanExecuteChanged(); });
    }
    // The new controller may differ from the former one in being connected, and no change signal
    // of its own would announce that.
    m_readFromMotionPlatformCommand.RaiseCanExecuteChanged();
    RaisePropertyChanged({Change(u"ReadFromMotionPlatformCommand"), Change(u"MotionBase")});
}

QVariantList ProjectPropertyViewModel::MotionModeItemsList() const
{
    QVariantList items;
    for (const MotionModeItem& item : m_motionModeItems) {
        items.append(QVariant::fromValue(item));
    }
    return items;
}

void ProjectPropertyViewModel::SetSelectedMotionModeItem(std::optional<MotionModeItem> value)
{
    // An unchanged item stops here, so the rows are not reset again by a view that writes back the
    // selection it was just given.
    if (!SetProperty(m_selectedMotionModeItem, std::move(value),
                     {&ProjectPropertyViewModel::selectedMotionModeItemChanged, u"SelectedMotionModeItem"})) {
        return;
    }
    // Clearing the selection leaves the mode and the rows as they are.
    if (m_selectedMotionModeItem) {
        SetMotionMode(m_selectedMotionModeItem->Value());
    }
}

QVariant ProjectPropertyViewModel::SelectedMotionModeItemValue() const
{
    return m_selectedMotionModeItem ? QVariant::fromValue(*m_selectedMotionModeItem) : QVariant();
}

void ProjectPropertyViewModel::SetSelectedMotionModeItemValue(const QVariant& value)
{
    // An invalid variant, or one of an unrelated type, cannot be converted and so clears the
    // selection.
    SetSelectedMotionModeItem(value.canConvert<MotionModeItem>() ? std::optional(value.value<MotionModeItem>())
                                                                  : std::nullopt);
}

// The mode's own change is raised first, before the rows and the selected item are brought in line
// with it.
void ProjectPropertyViewModel::SetMotionMode(MotionModes value)
{
    m_motionMode = value;
    RaisePropertyChanged({Change(u"ReadFromMotionPlatformCommand"),
                          {&ProjectPropertyViewModel::motionModeChanged, u"MotionMode"}});

    // Row 0 is pitch, row 1 roll, and so on to heave in row 5. ReadFromMotionPlatformAsync lists
    // its ranges in this same order, so a change here needs the same change there.
    static constexpr std::array<Functions, 6> PoseRows{Functions::Pitch, Functions::Roll,  Functions::Yaw,
                                                       Functions::Sway,  Functions::Surge, Functions::Heave};
    static constexpr std::array<Functions, 6> StrokeRows{Functions::Stroke1, Functions::Stroke2, Functions::Stroke3,
                                                         Functions::Stroke4, Functions::Stroke5, Functions::Stroke6};
    // A mode that is neither of these gives null, and the rows then keep their functions and
    // descriptions.
    const std::array<Functions, 6>* functions = value == MotionModes::Pose            ? &PoseRows
                                                : value == MotionModes::StrokePercent ? &StrokeRows
                                                                                      : nullptr;
    if (functions) {
        // With four rows the first four are assigned; with eight, rows 6 and 7 are left alone.
        const qsizetype rows = std::min<qsizetype>(m_rows.Count(), 6);
        for (qsizetype i = 0; i < rows; ++i) {
            DataTrackProperties& row = *m_rows.At(i);
            row.SetDescription(QStringLiteral(""));
            row.SetFunction((*functions)[static_cast<std::size_t>(i)]);
        }
    }

    const auto item = std::find_if(m_motionModeItems.begin(), m_motionModeItems.end(),
                                   [value](const MotionModeItem& candidate) { return candidate.Value() == value; });
    // A mode without an entry in the list clears the selection, so the form does not go on showing
    // the item of an earlier mode.
    std::optional<MotionModeItem> selected =
        item == m_motionModeItems.end() ? std::nullopt : std::optional<MotionModeItem>(*item);
    // Stored directly: the mode is set already.
    SetProperty(m_selectedMotionModeItem, std::move(selected),
                {&ProjectPropertyViewModel::selectedMotionModeItemChanged, u"SelectedMotionModeItem"});
}

qint64 ProjectPropertyViewModel::TimeLengthMs() const
{
    // The cast cuts toward zero, so any part of a millisecond is dropped from what is read while
    // m_timeLength keeps it.
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_timeLength).count();
}

void ProjectPropertyViewModel::SetTimeLengthMs(double value)
{
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    // Infinities are ignored here too, not clamped.
    if (!std::isfinite(value)) {
        return;
    }
    // The divisor is the number of ticks in a millisecond, so this is the largest whole
    // millisecond count whose ticks still fit. A period of one microsecond, for example, would
    // give 1000000 / 1000 = 1000 ticks.
    constexpr qint64 longest = std::numeric_limits<TimeSpan::rep>::max() / (TimeSpan::period::den / 1000);
    // Rounds first and clamps after: 1250.6 becomes 1251, and -5 becomes 0. Clamping while still a
    // double keeps the integer conversion in range.
    const auto milliseconds = static_cast<qint64>(std::clamp(std::round(value), 0.0, static_cast<double>(longest)));
    SetTimeLength(std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(milliseconds)));
}

Mvvm::DelegateCommand* ProjectPropertyViewModel::PickReferenceVideoCommand()
{
    return m_pickReferenceVideoCommand.Get([this] {
        // The returned future is dropped; the request continues because the watcher made in
        // WhenFinished belongs to the form.
        return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { PickReferenceVideoAsync(); });
    });
}

Mvvm::DelegateCommand* ProjectPropertyViewModel::AddNewDataTrackCommand()
{
    return m_addNewDataTrackCommand.Get(
        [this] { return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { AddNewDataTrack(); }); });
}

Mvvm::DelegateCommand* ProjectPropertyViewModel::RemoveDataTrackCommand()
{
    return m_removeDataTrackCommand.Get([this] {
        // The row arrives as a plain object pointer. Anything that is not a track row casts to
        // null, which RemoveDataTrack ignores.
        return std::make_unique<Mvvm::DelegateCommand>(
            [this](const QVariant& row) { RemoveDataTrack(qobject_cast<DataTrackProperties*>(row.value<QObject*>())); });
    });
}

Mvvm::DelegateCommand* ProjectPropertyViewModel::ReadFromMotionPlatformCommand()
{
    return m_readFromMotionPlatformCommand.Get([this] {
        return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { ReadFromMotionPlatformAsync(); },
                                                       [this](const QVariant&) { return CanReadFromMotionPlatform(); });
    });
}

Mvvm::DelegateCommand* ProjectPropertyViewModel::ReadFromTurntableCommand()
{
    return m_readFromTurntableCommand.Get([this] {
        return std::make_unique<Mvvm::DelegateCommand>(
            [this](const QVariant&) { ReadFromTurntableAsync(); },
            [this](const QVariant&) { return m_turntable && m_turntable->IsConnected(); });
    });
}

bool ProjectPropertyViewModel::CanReadFromMotionPlatform() const
{
    // Gates the command only; the read itself checks just that there is a controller.
    return m_motionBase && m_motionBase->IsConnected();
}

void ProjectPropertyViewModel::SetLimits(const Caldrevo::Core::kinematic::MotionLimits& limits)
{
    // The form itself is passed so that its setters can be used; assigning m_limits as a whole
    // would change the fields without raising their signals.
    SetEachLimit(*this, limits);
}

void ProjectPropertyViewModel::SetTurntableLimits(const Caldrevo::Core::kinematic::TurntableLimits& limits)
{
    SetEachTurntableLimit(*this, limits);
}

void ProjectPropertyViewModel::SetGeometry(const Caldrevo::Core::kinematic::PlatformGeometry& geometry)
{
    SetEachDimension(*this, geometry);
}

// Appends at the end and moves the counter on, so with NewId 0 the row gets ID 0 and the next one
// 1. Removing a row does not lower the counter. The new row does not take the current mode's
// function, even among the first six, until SetMotionMode is called again.
void ProjectPropertyViewModel::AddNewDataTrack()
{
    auto row = std::make_shared<DataTrackProperties>();
    row->SetID(m_newId);
    row->SetName(CurrentPlatform::Loc(QStringLiteral("LangRes_Unnamed")));
    // The row is inserted only once its ID and name are set, so the list never announces it half
    // filled.
    m_rows.Insert(m_rows.Count(), std::move(row));
    SetNewId(m_newId + 1);
}

void ProjectPropertyViewModel::RemoveDataTrack(const DataTrackProperties* row)
{
    const auto& rows = m_rows.Items();
    // Matches by address, not by ID, so rows that share an ID are still told apart.
    const auto found =
        std::find_if(rows.begin(), rows.end(), [row](const auto& candidate) { return candidate.get() == row; });
    if (row && found != rows.end()) {
        m_rows.RemoveAt(found - rows.begin());
    }
}

// Despite its name this runs to its end before returning.
void ProjectPropertyViewModel::ReadFromMotionPlatformAsync()
{
    if (!m_motionBase) {
        return;
    }
    // Taken once into a local, so ranges, limits and geometry all come from the same reading.
    const MotionControllerParameters parameters = m_motionBase->Parameters();
    // In other modes the rows keep their ranges, while the limits and geometry below are still
    // copied.
    if (m_motionMode == MotionModes::Pose) {
        // Each pair holds the maximum first, in the order of PoseRows.
        const std::array<std::pair<float, float>, 6> ranges{
            std::pair{parameters.MaxPitch, parameters.MinPitch}, std::pair{parameters.MaxRoll, parameters.MinRoll},
            std::pair{parameters.MaxYaw, parameters.MinYaw},     std::pair{parameters.MaxSway, parameters.MinSway},
            std::pair{parameters.MaxSurge, parameters.MinSurge}, std::pair{parameters.MaxHeave, parameters.MinHeave}};
        // The rows there are of the first six, by position.
        const qsizetype rows = std::min<qsizetype>(m_rows.Count(), 6);
        for (qsizetype i = 0; i < rows; ++i) {
            const auto& [maximum, minimum] = ranges[static_cast<std::size_t>(i)];
            m_rows.At(i)->SetMaximum(maximum);
            m_rows.At(i)->SetMinimum(minimum);
        }
    }
    SetLimits(parameters.Limits);
    SetGeometry(parameters.Geometry);
}

template <typename T, typename Handler>
void ProjectPropertyViewModel::WhenFinished(const QFuture<T>& future, Handler handler)
{
    // The watcher belongs to the form, so a result that arrives after the form has gone
    // reaches nothing.
    auto* watcher = new QFutureWatcher<T>(this);
    // Connected before the future is set, so that one already finished cannot signal before
    // anybody listens. Handlers must catch their own exceptions, as they run inside a signal
    // delivery.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, handler = std::move(handler)]() mutable {
        // Deletion has to wait for the event loop: the watcher is the sender of this signal and is
        // still read on the next line.
        watcher->deleteLater();
        handler(watcher->future());
    });
    watcher->setFuture(future);
}

QFuture<void> ProjectPropertyViewModel::ReadFromTurntableAsync()
{
    // Shared with the handler, which outlives this call. If the form goes first, the handler is
    // dropped with the promise unfinished, and the caller's future then ends as cancelled.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> result = done->future();
    // Without a turntable the caller gets a future that has already finished.
    if (!m_turntable) {
        done->finish();
        return result;
    }
    // The pool task holds its own share of the link and no pointer to the form, so the read can
    // run on after the form is destroyed.
    QFuture<Caldrevo::Core::kinematic::TurntableLimits> read =
        QtConcurrent::run([link = m_turntable] { return link->ReadAngularLimits(); });
    WhenFinished(read, [this, done](const QFuture<Caldrevo::Core::kinematic::TurntableLimits>& finished) {
        try {
            // A cancelled read gives none here and leaves both the limits and any earlier message
            // untouched.
            if (const auto limits = ResultOf(finished)) {
                SetTurntableLimits(*limits);
                SetErrorMsg(std::nullopt);
            }
        } catch (...) {
            // Kept in a variable because both the log entry and the message shown need it. The
            // failure goes no further: the returned future finishes normally, and ErrorMsg is
            // where it can be seen.
            const std::exception_ptr error = std::current_exception();
            LogException(spdlog::level::warn, error, "Read turntable limits failed");
            SetErrorMsg(KelvarinViewModel::TextTemplate::Format(
                CurrentPlatform::Loc(QStringLiteral("LangRes_Msg_ReadTurntableFailed")),
                {QString::fromStdString(Quennick::CommonModule::DescribeException(error))}));
        }
        done->finish();
    });
    return result;
}

QFuture<void> ProjectPropertyViewModel::PickReferenceVideoAsync()
{
    spdlog::info("PickReferenceVideoAsync");
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> result = done->future();
    // Covers a picker that throws before it returns a future, so the caller's future finishes in
    // that case too.
    try {
        const QList<Services::FilePickerFileType> fileTypes{
            {CurrentPlatform::Loc(QStringLiteral("LangRes_Filter_VideoFiles")),
             {QStringLiteral("*.mp4"), QStringLiteral("*.avi"), QStringLiteral("*.mkv"), QStringLiteral("*.mov"),
              QStringLiteral("*.wmv"), QStringLiteral("*.flv"), QStringLiteral("*.webm"), QStringLiteral("*.m4v"),
              QStringLiteral("*.ts"), QStringLiteral("*.m2ts")}},
            {CurrentPlatform::Loc(QStringLiteral("LangRes_Filter_AllFiles")), {QStringLiteral("*.*")}}};
        WhenFinished(m_filePicker.OpenFileAsync(CurrentPlatform::Loc(QStringLiteral("LangRes_Dlg_PickReferenceVideo")),
                                                fileTypes),
                     [this, done](const QFuture<std::optional<QString>>& picked) {
                         try {
                             // There are two levels of none: the outer when the future was
                             // cancelled, the inner when no file was chosen. Both become an empty
                             // path.
                             const std::optional<QString> path = ResultOf(picked).value_or(std::nullopt);
                             if (path) {
                                 // From here ApplyPickedVideo finishes the promise. Falling
                                 // through to the finish below would report completion before the
                                 // video's length is known.
                                 ApplyPickedVideo(*path, done);
                                 return;
                             }
                         } catch (...) {
                             // A failed pick leaves the form as it was.
                         }
                         done->finish();
                     });
    } catch (...) {
        done->finish();
    }
    return result;
}

// Takes over the promise and finishes it after the length probe, whether that succeeds, fails or
// is cancelled.
void ProjectPropertyViewModel::ApplyPickedVideo(const QString& path, const std::shared_ptr<QPromise<void>>& done)
{
    // Stored before the probe starts, so the picked path stays even when the length cannot be
    // found.
    SetReferenceVideo(path);
    try {
        WhenFinished(m_videoMetadata.GetDurationAsync(path), [this, done](const QFuture<TimeSpan>& duration) {
            try {
                if (const auto length = ResultOf(duration)) {
                    SetTimeLength(*length);
                }
            } catch (...) {
                // The length stays as it was when the probe fails.
            }
            done->finish();
        });
    } catch (...) {
        // Reached when the probe could not be started, in which case no handler will come to
        // finish the promise.
        done->finish();
    }
}

} // namespace Kelvarin::Project
