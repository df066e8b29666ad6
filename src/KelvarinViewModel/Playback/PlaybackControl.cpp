/*
 * Starts, stops and follows playback of the current project on the motion platform, the video
 * player and the editor's cursor. Starting makes a PlaybackRun and publishes it in a slot; each
 * status packet takes the run from there, computes its outcome and posts it to the UI thread,
 * which moves the cursor. Without a connected platform the video's time announcements move the
 * cursor instead. Packet handlers and posted work hold the shared route rather than the control,
 * so they may outlive it. Stopping empties the slot, and outcomes of an older run are dropped.
 */
#include "KelvarinViewModel/Playback/PlaybackControl.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Playback/IPlaybackDevices.h"
#include "KelvarinViewModel/Playback/IPlaybackPlayer.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Timecode.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <cmath>
#include <utility>

namespace Kelvarin::Playback {

namespace {

using Quennick::CommonModule::LogException;
using Video::FileState;
using Video::PlayerState;

// Converts sample positions to seconds and back: frame 250 is 2.5 s, and 1000 points last 10 s.
constexpr double SamplesPerSecond = 100.0;

QFuture<void> Done()
{
    return QtFuture::makeReadyFuture();
}

} // namespace

// The state shared between the packet thread and the UI thread. Handlers and posted work own it
// jointly with the control, so it stays valid after the control is gone; the dispatcher is only
// referenced and must live as long as packets can arrive.
struct PlaybackControl::PacketRoute {
    PacketRoute(Services::IDispatcherService& dispatcher, PlaybackControl* owner)
        : Dispatcher(dispatcher)
        , Owner(owner)
    {
    }

    PlaybackRunSlot Slot;
    Services::IDispatcherService& Dispatcher;
    // Null once the control is destroyed. Posted work tests it before touching the control.
    PlaybackControl* Owner;

    // The latest outcome not yet applied on the UI thread. At most one application is posted
    // at a time, so a slow UI thread takes the newest position instead of a growing queue that
    // would hold back its keys (a stop among them).
    std::mutex PendingMutex;
    // The run that produced Pending, kept with it so that ApplyPacket can tell a stale outcome
    // from a current one.
    std::shared_ptr<PlaybackRun> PendingRun;
    PlaybackRun::PacketOutcome Pending;
    bool IsPosted = false;
};

PlaybackControl::PlaybackControl(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_route(std::make_shared<PacketRoute>(m_deps.Dispatcher, this))
{
    // Right calls Now without a test, and an empty function would throw there.
    if (!m_deps.Now) {
        m_deps.Now = [] { return std::chrono::steady_clock::now(); };
    }
}

PlaybackControl::~PlaybackControl()
{
    // The slot is emptied first, so a later packet finds no run; clearing Owner then turns work
    // already posted into a no-op. Handlers given out by StatusPacketHandler may still be called.
    m_route->Slot.Publish(nullptr);
    m_route->Owner = nullptr;
    for (const auto& connection : m_projectConnections) {
        disconnect(connection);
    }
}

void PlaybackControl::SetCurrentProject(Project::ProjectViewModel* project)
{
    if (project == m_project) {
        return;
    }
    // Must come before m_project changes: it gives manual seeking back to the tracks of the old
    // project, which it reaches through m_project.
    SetIsPlaying(false);
    for (const auto& connection : m_projectConnections) {
        disconnect(connection);
    }
    m_projectConnections.clear();
    m_project = project;
    m_isLoopSeeking = false;
    m_isHoldPlaying = false;
    if (m_project) {
        WatchProject();
    }
}

void PlaybackControl::WatchProject()
{
    using Project::ProjectViewModel;
    ProjectViewModel* project = m_project;
    // Edits made during playback go into the current run without restarting it. While stopped
    // there is no run and nothing needs storing, because RefreshPlaybackTracks reads all these
    // values again at the next start.
    const auto loop = [this, project] {
        if (m_run) {
            m_run->SetLoop(project->LoopStartSec(), project->LoopEndSec());
        }
    };
    m_projectConnections = {
        connect(project, &ProjectViewModel::loopStartSecChanged, this, loop),
        connect(project, &ProjectViewModel::loopEndSecChanged, this, loop),
        connect(project, &ProjectViewModel::pointsCountChanged, this,
                [this, project] {
                    if (m_run) {
                        m_run->SetPointsCount(project->PointsCount());
                    }
                }),
        connect(project, &ProjectViewModel::motionModeChanged, this,
                [this, project] {
                    if (m_run) {
                        m_run->SetMotionMode(project->MotionMode());
                    }
                }),
    };
}

// Switches the whole playing state. The flag is set first because RefreshPlaybackTracks decides by
// it whether to make a run or drop the current one. Setting the same value again does nothing, so
// a repeated call cannot restart a run.
void PlaybackControl::SetIsPlaying(bool value)
{
    if (value == m_isPlaying) {
        return;
    }
    m_isPlaying = value;
    emit isPlayingChanged();
    if (m_project) {
        for (const auto& track : m_project->DataTracks().Items()) {
            track->SetCanManualSeeking(!value);
        }
    }
    RefreshPlaybackTracks();
}

bool PlaybackControl::CanPlay() const
{
    return m_deps.Devices.IsPlatformConnected() || m_deps.Player.FileState() == FileState::Loaded;
}

// The length of one video frame, 0.04 s at 25 frames per second. A rate that is zero, negative or
// not finite cannot be divided by, so it counts as no video.
double PlaybackControl::FrameSeconds() const
{
    const double fps = m_deps.Player.Fps();
    if (m_deps.Player.FileState() == FileState::Loaded && std::isfinite(fps) && fps > 0) {
        return 1.0 / fps;
    }
    return FrameSecondsWithoutVideo;
}

// With an offset of 500 ms, track time 2.0 s is video time 2.5 s; VideoToTrackTime goes the other
// way. Without a project the two times are equal.
double PlaybackControl::TrackToVideoTime(double seconds) const
{
    return seconds + (m_project ? m_project->VideoOffsetMs() / 1000.0 : 0.0);
}

double PlaybackControl::VideoToTrackTime(double seconds) const
{
    return seconds - (m_project ? m_project->VideoOffsetMs() / 1000.0 : 0.0);
}

// Failures end here in the log: the first try takes those thrown before a future exists, the
// continuation those the future carries. The returned future therefore does not carry them, and
// callers such as Right can drop it.
QFuture<void> PlaybackControl::PlayOrPauseAsync(const QString& parameter)
{
    QFuture<void> work;
    try {
        work = PlayOrPauseCoreAsync(parameter);
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "PlayOrPause failed.");
        return Done();
    }
    return work.then(QtFuture::Launch::Sync, [](QFuture<void> finished) {
        try {
            finished.waitForFinished();
        } catch (...) {
            LogException(spdlog::level::err, std::current_exception(), "PlayOrPause failed.");
        }
    });
}

// Toggles playback: starts from the first track's time when stopped, otherwise stops. BackToBegin
// as the parameter matters only when stopping. Throws when there is no track or no row to play.
QFuture<void> PlaybackControl::PlayOrPauseCoreAsync(const QString& parameter)
{
    if (!m_project) {
        return Done();
    }
    IPlaybackPlayer& player = m_deps.Player;
    if (!m_isPlaying) {
        const auto& rows = m_deps.DataTracks.CurveCoreViewModelList();
        if (!HasTracks() || rows.Count() == 0) {
            throw Quennick::CommonModule::InvalidOperationException("There is no track to play.");
        }
        const double start = FirstTrackTime();
        // Remembers where this playback began, on every track, so that a stop with BackToBegin can
        // return there.
        SetEveryStartTime(start);
        m_playStartScroll = rows.At(0)->HScrollValue();
        // With the platform connected the status packets set the pace, so the video is held at
        // normal speed.
        const bool locked = m_deps.Devices.IsPlatformConnected();
        player.SetIsSpeedLocked(locked);
        if (locked) {
            player.SetSpeedText(QStringLiteral("1.00x"));
        }
        if (player.MediaUrl().trimmed().isEmpty()) {
            SetIsPlaying(true);
            return Done();
        }
        // Playing begins only after the video has reached the start position, so devices and
        // picture set off together. If the seek fails, the continuation is skipped, the state
        // stays stopped and PlayOrPauseAsync logs the error.
        return player.SetTimePosAsync(TrackToVideoTime(start)).then(this, [this] {
            if (m_deps.Player.FileState() == FileState::Loaded) {
                Pause(false);
            }
            SetIsPlaying(true);
        });
    }
    // The devices stop first: whatever the player does next takes no further frame with it.
    m_route->Slot.Publish(nullptr);
    if (player.IsSpeedLocked()) {
        player.SetIsSpeedLocked(false);
    }
    if (player.PlayerState() == PlayerState::Playing) {
        Pause(true);
    }
    // Stopped before the cursor goes back: the seek back can announce the video's time while
    // it still tells the playing position, which must not pull the cursor there again.
    SetIsPlaying(false);
    // Played from 2 s and stopped at 5 s, BackToBegin puts the cursor, the rows' scroll and the
    // video back to 2 s. Any other parameter leaves the cursor at 5 s and makes that the new
    // start.
    if (parameter == QStringView(BackToBegin)) {
        const double start = m_project->DataTracks().At(0)->StartTimePosInSecond();
        for (const auto& track : m_project->DataTracks().Items()) {
            track->SetTimePosInSecond(start);
        }
        for (const auto& row : m_deps.DataTracks.CurveCoreViewModelList().Items()) {
            row->SetHScrollValue(m_playStartScroll);
        }
        ShowOnVideo(start);
    } else {
        SetEveryStartTime(FirstTrackTime());
    }
    return Done();
}

// Brings the published run in line with the playing state. Called during playback, it replaces the
// run with a new one built from the project's present tracks and settings, starting at the first
// track's current time. Otherwise it drops the run.
void PlaybackControl::RefreshPlaybackTracks()
{
    if (m_isPlaying && m_project) {
        PlaybackRun::Start start;
        start.Tracks = m_project->DataTracks().Items();
        start.PointsCount = m_project->PointsCount();
        start.MotionMode = m_project->MotionMode();
        start.LoopStartSec = m_project->LoopStartSec();
        start.LoopEndSec = m_project->LoopEndSec();
        start.StartSeconds = HasTracks() ? FirstTrackTime() : 0.0;
        start.SoftStartSeconds = m_deps.AppSettings.SoftStartSeconds;
        start.TurntableSoftStartDegPerSec = m_deps.AppSettings.TurntableSoftStartDegPerSec;
        m_run = std::make_shared<PlaybackRun>(m_deps.Devices, std::move(start));
        m_route->Slot.Publish(m_run);
        return;
    }
    const std::shared_ptr<PlaybackRun> stopped = std::exchange(m_run, nullptr);
    m_route->Slot.Publish(nullptr);
    if (stopped) {
        // Read once no packet can take the run any more: only the frame after it can still be
        // under way, so the log bounds what reached the devices after the stop.
        spdlog::info("Playback stopped after frame {Frame}", fmt::arg("Frame", stopped->LastFrame()));
    }
}

// The handler captures the route, not the control, so calling it after the control's destruction
// is harmless.
std::function<void()> PlaybackControl::StatusPacketHandler() const
{
    return [route = m_route] { OnStatusPacket(route); };
}

void PlaybackControl::MotionBase_M2HReceived() const
{
    OnStatusPacket(m_route);
}

// Runs on the thread that receives the packets. It lets the run compute its frame, stores the
// outcome and posts at most one task to apply it; it touches no UI state itself.
void PlaybackControl::OnStatusPacket(const std::shared_ptr<PacketRoute>& route)
{
    // This reference keeps the run alive for the whole packet, even if the UI thread empties the
    // slot meanwhile.
    auto run = route->Slot.Current();
    if (!run) {
        return;
    }
    PlaybackRun::PacketOutcome outcome = run->OnStatusPacket();
    if (outcome.Kind == PlaybackRun::Step::None) {
        return;
    }
    {
        const std::lock_guard lock(route->PendingMutex);
        // Only outcomes of the same run are merged. If a loop-back is waiting and the next packet
        // brings a plain frame, the newer frame is applied but LoopedBack stays set. A loop-back
        // of an earlier run must not seek the video of this one.
        if (route->PendingRun == run) {
            // A loop-back not yet applied still has to seek the video.
            outcome.LoopedBack = outcome.LoopedBack || route->Pending.LoopedBack;
        }
        route->PendingRun = std::move(run);
        route->Pending = outcome;
        // A task already posted will pick up the outcome just stored, so no second one is needed.
        if (std::exchange(route->IsPosted, true)) {
            return;
        }
    }
    route->Dispatcher.Post([route] {
        std::shared_ptr<PlaybackRun> pendingRun;
        PlaybackRun::PacketOutcome pending;
        {
            // The outcome is taken out under the lock and applied after it, so the packet thread
            // never waits for UI work. IsPosted is cleared in the same step, so a packet arriving
            // from here on posts a new task.
            const std::lock_guard lock(route->PendingMutex);
            pendingRun = std::move(route->PendingRun);
            pending = route->Pending;
            route->IsPosted = false;
        }
        if (route->Owner) {
            route->Owner->ApplyPacket(pendingRun, pending);
        }
    });
}

void PlaybackControl::ApplyPacket(const std::shared_ptr<PlaybackRun>& run, PlaybackRun::PacketOutcome outcome)
{
    // A packet of a run that has since been stopped or restarted changes nothing.
    if (run != m_run) {
        return;
    }
    try {
        if (outcome.Kind == PlaybackRun::Step::Stop) {
            StopAtEnd();
            return;
        }
        // Passing the loop's end itself satisfies TryLoopBack's time test, since the run has
        // already jumped back and its frame now lies before the end. MoveCursor below then
        // replaces the loop start with the exact frame.
        if (outcome.LoopedBack && m_project && m_project->LoopEndSec()) {
            TryLoopBack(*m_project->LoopEndSec());
        }
        MoveCursor(static_cast<double>(outcome.Frame) / SamplesPerSecond);
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Playback position update failed.");
    }
}

void PlaybackControl::StopAtEnd()
{
    // Stopped before the video is paused, so that a time the player announces afterwards no longer
    // moves the cursor. A refused pause is logged separately, and the cursor still returns to 0.
    SetIsPlaying(false);
    try {
        Pause(true);
    } catch (...) {
        LogException(spdlog::level::err, std::current_exception(), "Pausing the video at the end failed.");
    }
    MoveCursor(0);
}

// Sets the time of the tracks and the script time the player shows. It does not seek the video;
// that takes SetTimePosAsync.
void PlaybackControl::MoveCursor(double seconds)
{
    m_deps.DataTracks.SetTimePos(seconds);
    m_deps.Player.SetTrackTimeSeconds(seconds);
}

// Needs a project; callers check for one first.
void PlaybackControl::SetEveryStartTime(double seconds)
{
    for (const auto& track : m_project->DataTracks().Items()) {
        track->SetStartTimePosInSecond(seconds);
    }
}

void PlaybackControl::Pause(bool paused)
{
    m_deps.Player.SetPause(paused);
}

// The first track stands for the cursor position of all. Needs at least one track, so callers test
// HasTracks or otherwise know there is one.
double PlaybackControl::FirstTrackTime() const
{
    return m_project->DataTracks().At(0)->TimePosInSecond();
}

bool PlaybackControl::HasTracks() const
{
    return m_project && m_project->DataTracks().Count() > 0;
}

// Lets the video's clock drive the cursor during playback without the platform. With the platform
// connected, packets do that and the announcements are ignored, or the two clocks would pull the
// cursor in turn.
void PlaybackControl::VideoViewVm_TimePosChanged()
{
    IPlaybackPlayer& player = m_deps.Player;
    if (!m_project || player.FileState() != FileState::Loaded) {
        return;
    }
    if (m_isPlaying && m_deps.Devices.IsPlatformConnected()) {
        return;
    }
    double seconds = VideoToTrackTime(player.TimePosInDouble());
    // Checked even when not playing. With 1000 points, 10.0 s still counts as inside, while 10.01
    // s pauses the video and returns the cursor to the start time.
    if (seconds * SamplesPerSecond > m_project->PointsCount()) {
        Pause(true);
        SetIsPlaying(false);
        MoveCursor(HasTracks() ? m_project->DataTracks().At(0)->StartTimePosInSecond() : 0.0);
        return;
    }
    if (!m_isPlaying) {
        return;
    }
    seconds = VideoToTrackTime(player.TimePosInDouble());
    if (TryLoopBack(seconds)) {
        return;
    }
    MoveCursor(seconds);
}

// Ends playback with the video only when no platform is connected; otherwise the run decides when
// the script ends. The check happens when the posted task runs, not when the file ends.
void PlaybackControl::VideoViewVm_EndFile()
{
    m_deps.Dispatcher.Post([route = m_route] {
        PlaybackControl* owner = route->Owner;
        if (owner && !owner->m_deps.Devices.IsPlatformConnected()) {
            owner->SetIsPlaying(false);
        }
    });
}

// Makes the player follow the project's video path. An empty path or a file that does not exist
// clears the player's path and stops it. The audio peaks are requested for the new path in either
// case.
void PlaybackControl::SyncVideoWithProject(const QString& path)
{
    IPlaybackPlayer& player = m_deps.Player;
    if (path == player.MediaUrl()) {
        return;
    }
    if (m_deps.LoadAudioPeaks) {
        m_deps.LoadAudioPeaks(path);
    }
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        player.SetMediaUrl(path);
        player.LoadFile();
        return;
    }
    if (!player.MediaUrl().isNull()) {
        player.SetMediaUrl(QString());
    }
    player.Stop();
}

void PlaybackControl::SetLoopPoint(bool isStart)
{
    if (!HasTracks()) {
        return;
    }
    const double seconds = FirstTrackTime();
    if (isStart) {
        m_project->SetLoopStartSec(seconds);
    } else {
        m_project->SetLoopEndSec(seconds);
    }
    // Both values are copied before the setters run, because the first setter overwrites one of
    // them. Setting the start at 8 s and then the end at 3 s gives a loop from 3 s to 8 s.
    const auto start = m_project->LoopStartSec();
    const auto end = m_project->LoopEndSec();
    if (start && end && *start > *end) {
        m_project->SetLoopStartSec(end);
        m_project->SetLoopEndSec(start);
    }
    PublishLoopChanged();
}

void PlaybackControl::ClearLoop()
{
    if (!m_project) {
        return;
    }
    m_project->SetLoopStartSec(std::nullopt);
    m_project->SetLoopEndSec(std::nullopt);
    PublishLoopChanged();
}

void PlaybackControl::PublishLoopChanged()
{
    m_deps.Events.GetEvent<OnPlaybackLoopChanged>().Publish(m_project);
}

// Returns true when the loop has handled this time, so the caller must not move the cursor to it.
// Reaching the end exactly already counts: with a loop from 2 s to 5 s, 5.0 jumps to 2.0.
bool PlaybackControl::TryLoopBack(double seconds)
{
    if (!m_project || !m_project->IsLoopActive() || seconds < *m_project->LoopEndSec()) {
        return false;
    }
    // Until the seek is done the player can still announce times past the end. They are swallowed
    // here, so they neither start another seek nor move the cursor.
    if (m_isLoopSeeking) {
        return true;
    }
    const double start = *m_project->LoopStartSec();
    MoveCursor(start);
    if (m_deps.Player.FileState() == FileState::Loaded) {
        m_isLoopSeeking = true;
        m_deps.Player.SetTimePosAsync(TrackToVideoTime(start))
            .then(QtFuture::Launch::Sync, [route = m_route](QFuture<void> finished) {
                try {
                    finished.waitForFinished();
                } catch (...) {
                    LogException(spdlog::level::err, std::current_exception(), "Forgotten task faulted.");
                }
                // The continuation runs on whichever thread finishes the seek, so the control is
                // touched only in the posted task.
                route->Dispatcher.Post([route] {
                    PlaybackControl* owner = route->Owner;
                    if (!owner) {
                        return;
                    }
                    // Cleared after a failed seek too; otherwise no later pass of the loop would
                    // seek the video.
                    owner->m_isLoopSeeking = false;
                    // The seek paused the video, so it has to be resumed, unless playback was
                    // stopped in the meantime.
                    if (owner->m_isPlaying && owner->m_deps.Player.FileState() == FileState::Loaded) {
                        try {
                            owner->Pause(false);
                        } catch (...) {
                            LogException(spdlog::level::err, std::current_exception(), "Resuming the video failed.");
                        }
                    }
                });
            });
    }
    return true;
}

void PlaybackControl::SeekTo(double seconds)
{
    if (m_isPlaying || !m_project) {
        return;
    }
    const double end = m_project->PointsCount() / SamplesPerSecond;
    // NaN would pass through clamp unchanged, so it becomes 0. The inner max keeps the upper bound
    // from falling below the lower one, which clamp does not allow. With 1000 points, 12 s becomes
    // 10 s.
    seconds = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, std::max(end, 0.0));
    MoveCursor(seconds);
    SetEveryStartTime(seconds);
    IPlaybackPlayer& player = m_deps.Player;
    const PlayerState state = player.PlayerState();
    // A stopped player is included even without a loaded file, because SetTimePosAsync loads the
    // file when needed.
    if ((player.FileState() == FileState::Loaded && state != PlayerState::Playing) || state == PlayerState::Stopped) {
        Quennick::CommonModule::TaskExtensions::Forget(player.SetTimePosAsync(TrackToVideoTime(seconds)));
    }
}

// Steps by video frames, backwards for a negative count; SeekTo keeps the result inside the
// script.
void PlaybackControl::SeekFrames(int frames)
{
    if (m_isPlaying || !HasTracks()) {
        return;
    }
    double seconds = FirstTrackTime() + frames * FrameSeconds();
    if (m_deps.Player.FileState() == FileState::Loaded) {
        // Frame boundaries lie on the video's clock, so the time is snapped there and converted
        // back. Snapping track time would miss them whenever the offset is not a whole number of
        // frames.
        seconds = VideoToTrackTime(Timecode::SnapToFrame(TrackToVideoTime(seconds), m_deps.Player.Fps()));
    }
    SeekTo(seconds);
}

void PlaybackControl::GotoAdjacentMark(int direction)
{
    if (m_isPlaying || !HasTracks()) {
        return;
    }
    const double seconds = FirstTrackTime();
    // A direction of 0 counts as backwards. Without a mark on that side the cursor stays where it
    // is.
    const auto mark = direction <= 0 ? m_project->PreviousMark(seconds) : m_project->NextMark(seconds);
    if (mark) {
        SeekTo(mark->X() / SamplesPerSecond);
    }
}

// The first press steps one frame; a further press within HoldToPlayWindow, as a held key
// produces, starts playback that lasts until KeyRightUp.
void PlaybackControl::Right()
{
    if (!m_project || m_isPlaying || m_isHoldPlaying) {
        return;
    }
    const auto now = m_deps.Now();
    if (m_lastRightPress && now - *m_lastRightPress < HoldToPlayWindow) {
        // Set before playback starts, because m_isPlaying stays false while the video seeks and
        // repeated presses would otherwise start it again.
        m_isHoldPlaying = true;
        PlayOrPauseAsync(QString());
        return;
    }
    m_lastRightPress = now;
    SeekFrames(1);
}

void PlaybackControl::KeyRightUp()
{
    m_lastRightPress.reset();
    // Only playback started by holding the key ends with its release; playback started in another
    // way goes on.
    if (!m_isHoldPlaying) {
        return;
    }
    m_isHoldPlaying = false;
    if (m_isPlaying) {
        PlayOrPauseAsync(QString());
    }
}

// Forgets the hold without stopping anything, so a release that comes later does not pause
// playback.
void PlaybackControl::ResetRightKeyHold()
{
    m_lastRightPress.reset();
    m_isHoldPlaying = false;
}

void PlaybackControl::DataTrackViewModel_OnManualSeekTimePos(CurveCoreViewModel* row)
{
    if (!row || !row->DataTrack()) {
        return;
    }
    ShowOnVideo(row->DataTrack()->TimePosInSecond());
}

// Updates the time shown even when there is no video; the seek needs a media path that is not
// blank.
void PlaybackControl::ShowOnVideo(double seconds)
{
    m_deps.Player.SetTrackTimeSeconds(seconds);
    if (!m_deps.Player.MediaUrl().trimmed().isEmpty()) {
        Quennick::CommonModule::TaskExtensions::Forget(m_deps.Player.SetTimePosAsync(TrackToVideoTime(seconds)));
    }
}

} // namespace Kelvarin::Playback
