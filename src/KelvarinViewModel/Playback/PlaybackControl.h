#pragma once
// Starting and stopping playback and the two clocks that move the play position: the motion
// controller's status packets while a platform is connected (each one moves a PlaybackRun one
// frame on and sends it), the reference video's time otherwise. Also the loop range, seeks,
// frame steps, mark steps and hold-to-play on the Right key. The main view model owns one and
// forwards its commands, key handlers and the video's notifications to it.
//
// Threads: everything is for the UI thread except StatusPacketHandler's handler, which runs
// on the motion controller's receive thread and reaches the UI thread only through the
// dispatcher, in order. The dependencies must outlive the object, and the devices every call
// of the handler; the handler may outlive the object (it then does nothing).

#include "KelvarinViewModel/Playback/PlaybackRun.h"
#include "KelvarinViewModel/Playback/PlaybackRunSlot.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kelvarin {
class CurveCoreViewModel;
class DataTracksViewModel;
class Settings;
namespace Mvvm {
class EventAggregator;
}
namespace Project {
class ProjectViewModel;
}
namespace Services {
class IDispatcherService;
}
} // namespace Kelvarin

namespace Kelvarin::Playback {

class IPlaybackDevices;
class IPlaybackPlayer;

class PlaybackControl : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Dependencies {
        Services::IDispatcherService& Dispatcher;
        IPlaybackPlayer& Player;
        DataTracksViewModel& DataTracks;
        Mvvm::EventAggregator& Events;
        IPlaybackDevices& Devices;
        const Settings& AppSettings;
        // Reloads the waveform for a reference video (or clears it for none).
        std::function<void(const QString&)> LoadAudioPeaks;
        // Hold-to-play's clock; steady_clock::now when empty.
        Clock Now;
    };

    static constexpr auto HoldToPlayWindow = std::chrono::milliseconds(300);
    // The step of SeekFrames without a loaded video: four samples.
    static constexpr double FrameSecondsWithoutVideo = 0.04;
    // The parameter of PlayOrPauseAsync that returns to where playback started.
    static constexpr auto BackToBegin = u"BackToBegin";

    explicit PlaybackControl(Dependencies dependencies, QObject* parent = nullptr);
    ~PlaybackControl() override;
    PlaybackControl(const PlaybackControl&) = delete;
    PlaybackControl& operator=(const PlaybackControl&) = delete;

    // The project that plays; null for none. Replacing it stops playback.
    void SetCurrentProject(Project::ProjectViewModel* project);
    Project::ProjectViewModel* CurrentProject() const { return m_project; }

    bool IsPlaying() const { return m_isPlaying; }
    // Stores and announces isPlayingChanged, sets every track's CanManualSeeking to the
    // opposite, then RefreshPlaybackTracks.
    void SetIsPlaying(bool value);
    // A platform is connected or the video is loaded.
    bool CanPlay() const;
    // One video frame, or FrameSecondsWithoutVideo without a loaded video.
    double FrameSeconds() const;
    double TrackToVideoTime(double seconds) const;
    double VideoToTrackTime(double seconds) const;

    // Starts or stops; a failure is logged "PlayOrPause failed." and the future completes.
    QFuture<void> PlayOrPauseAsync(const QString& parameter);
    // The same, with the failure in the future.
    QFuture<void> PlayOrPauseCoreAsync(const QString& parameter);
    // Takes a new PlaybackRun (tracks, project values, soft starts, cleared I/O states) while
    // playing with a project, or drops it.
    void RefreshPlaybackTracks();

    // The platform clock for MotionBase::M2HReceived: runs on the receive thread.
    std::function<void()> StatusPacketHandler() const;
    // The same clock, called directly.
    void MotionBase_M2HReceived() const;
    // The video clock: connect it to the player's time-position notification.
    void VideoViewVm_TimePosChanged();
    // The video's end of file; call on the UI thread.
    void VideoViewVm_EndFile();
    // Shows the reference video of `path` (after an undo or redo changed it).
    void SyncVideoWithProject(const QString& path);

    void SetLoopPoint(bool isStart);
    void ClearLoop();
    bool TryLoopBack(double seconds);
    void SeekTo(double seconds);
    void SeekFrames(int frames);
    void GotoAdjacentMark(int direction);
    // The Right key's key-down (repeats included) and its release.
    void Right();
    void KeyRightUp();
    // Forgets the Right key's last press and hold without stopping playback (the window lost
    // the keyboard, so no release will come).
    void ResetRightKeyHold();
    // A click on a canvas moved that row's cursor.
    void DataTrackViewModel_OnManualSeekTimePos(CurveCoreViewModel* row);

signals:
    void isPlayingChanged();

private:
    // What the receive thread shares with the UI thread: the published run, the dispatcher and
    // this object (cleared when it goes, on the UI thread); kept alive by handlers and posted
    // actions.
    struct PacketRoute;

    static void OnStatusPacket(const std::shared_ptr<PacketRoute>& route);
    // UI thread: what one status packet asked for, unless playback has moved on since.
    void ApplyPacket(const std::shared_ptr<PlaybackRun>& run, PlaybackRun::PacketOutcome outcome);
    void StopAtEnd();
    void MoveCursor(double seconds);
    // The player shows the script time and, with a video, seeks its frame there.
    void ShowOnVideo(double seconds);
    void SetEveryStartTime(double seconds);
    void Pause(bool paused);
    double FirstTrackTime() const;
    bool HasTracks() const;
    void PublishLoopChanged();
    void WatchProject();

    Dependencies m_deps;
    std::shared_ptr<PacketRoute> m_route;
    Project::ProjectViewModel* m_project = nullptr;
    std::vector<QMetaObject::Connection> m_projectConnections;

    bool m_isPlaying = false;
    std::shared_ptr<PlaybackRun> m_run;
    double m_playStartScroll = 0;
    bool m_isLoopSeeking = false;
    bool m_isHoldPlaying = false;
    std::optional<std::chrono::steady_clock::time_point> m_lastRightPress;
};

} // namespace Kelvarin::Playback
