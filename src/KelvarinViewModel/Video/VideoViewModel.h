#pragma once
// The reference video player: one libmpv context for the whole run, wrapped as a view model.
// It loads the current file paused, seeks after making sure the file is paused and loaded,
// sets volume and speed, and formats the script time as a timecode. libmpv's file events and
// two of its flags drive FileState and PlayerState; its observed properties are announced by
// name ("TimePos", "Volume", "IsPaused", ...) through PropertyChanged.
//
// Threads: every member is for the UI thread, except the two state waits, which poll from
// pool threads. libmpv's event thread stores the states (atomically) and posts everything it
// learns to the UI thread, where states, property changes and the file events are announced;
// it never waits for the UI thread, so disposing the player while announcements are on their
// way returns at once (the late ones are dropped with the object, or find it disposed).

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/Mpv/MpvContext.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Playback/IPlaybackPlayer.h"
#include "KelvarinViewModel/Video/PlayerStates.h"

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace Kelvarin::Video {

class VideoViewModel : public Caldrevo::Core::ViewModelBase, public Playback::IPlaybackPlayer {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The one player is made by the container.")

public:
    struct Options {
        // Set before libmpv starts; the picture goes to the video view's render context.
        std::vector<Mpv::MpvOption> MpvOptions{{"vo", "libmpv"}};
        // How long the state waits poll before they give up.
        std::chrono::milliseconds StateWaitLimit{3000};
    };

    // Throws MpvException when libmpv cannot be started.
    VideoViewModel() : VideoViewModel(Options{}) {}
    explicit VideoViewModel(Options options, QObject* parent = nullptr);
    ~VideoViewModel() override;

    // Stops the event thread and lets go of libmpv (the picture's render context, if any,
    // keeps the handle until it is freed). Idempotent.
    void Dispose();
    // The handle for the video view's render context; empty after Dispose.
    std::shared_ptr<Mpv::MpvHandle> PlayerHandle() const { return m_context ? m_context->Handle() : nullptr; }

    Q_PROPERTY(QString mediaUrl READ MediaUrl WRITE SetMediaUrl NOTIFY mediaUrlChanged)
    QString MediaUrl() const override { return m_mediaUrl; }
    // Stores the path only; LoadFile opens it.
    void SetMediaUrl(const QString& value) override;

    Q_PROPERTY(Kelvarin::Video::FileState fileState READ FileState NOTIFY fileStateChanged)
    Video::FileState FileState() const override { return m_states->File.load(); }
    Q_PROPERTY(Kelvarin::Video::PlayerState playerState READ PlayerState NOTIFY playerStateChanged)
    Video::PlayerState PlayerState() const override { return m_states->Player.load(); }

    Q_PROPERTY(double fps READ Fps NOTIFY fpsChanged)
    double Fps() const override { return m_fps; }
    void SetFps(double value);

    Q_PROPERTY(double trackTimeSeconds READ TrackTimeSeconds WRITE SetTrackTimeSeconds NOTIFY trackTimeSecondsChanged)
    double TrackTimeSeconds() const { return m_trackTimeSeconds; }
    void SetTrackTimeSeconds(double value) override;

    // "HH:MM:SS:FF" of TrackTimeSeconds at Fps; empty for a time no timecode can show.
    Q_PROPERTY(QString timecodeText READ TimecodeText NOTIFY timecodeTextChanged)
    QString TimecodeText() const;

    // libmpv's "time-pos"; 0 without a value.
    Q_PROPERTY(double timePosInDouble READ TimePosInDouble NOTIFY timePosInDoubleChanged)
    double TimePosInDouble() const override;
    // Seeks to the time unless libmpv is there already. Throws MpvException.
    void SetTimePosInDouble(double seconds);

    // libmpv's "volume", 0 without a value. Setting it clamps to 0...100, truncates, and sets
    // and saves the volume when that changes it; a failure is reported, not thrown.
    Q_PROPERTY(double volumeLevel READ VolumeLevel WRITE SetVolumeLevel NOTIFY volumeLevelChanged)
    double VolumeLevel() const;
    void SetVolumeLevel(double value);
    // Sets the saved volume without writing the settings.
    void ApplySavedVolume();

    Q_PROPERTY(QStringList speedList READ SpeedList CONSTANT)
    QStringList SpeedList() const { return m_speedList; }
    // Setting it sets libmpv's speed from the text without its last character; a text that
    // is not a number is reported, not thrown, and the speed stays.
    Q_PROPERTY(QString speedText READ SpeedText WRITE SetSpeedText NOTIFY speedTextChanged)
    QString SpeedText() const { return m_speedText; }
    void SetSpeedText(const QString& value) override;

    Q_PROPERTY(bool isSpeedLocked READ IsSpeedLocked WRITE SetIsSpeedLocked NOTIFY isSpeedLockedChanged)
    bool IsSpeedLocked() const override { return m_isSpeedLocked; }
    void SetIsSpeedLocked(bool value) override;

    // libmpv's "pause"; true when there is no value.
    Q_PROPERTY(bool isPaused READ IsPaused NOTIFY isPausedChanged)
    bool IsPaused() const;
    // Sets libmpv's "pause". Throws MpvException.
    void SetPause(bool paused) override;
    // Sends "stop". Throws MpvException.
    void Stop() override;

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* toggleMuteCommand READ ToggleMuteCommand CONSTANT)
    Mvvm::DelegateCommand* ToggleMuteCommand() const { return m_toggleMuteCommand.get(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* playCommand READ PlayCommand CONSTANT)
    Mvvm::DelegateCommand* PlayCommand() const { return m_playCommand.get(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* pauseCommand READ PauseCommand CONSTANT)
    Mvvm::DelegateCommand* PauseCommand() const { return m_pauseCommand.get(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* stopCommand READ StopCommand CONSTANT)
    Mvvm::DelegateCommand* StopCommand() const { return m_stopCommand.get(); }
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* togglePlayPauseCommand READ TogglePlayPauseCommand CONSTANT)
    Mvvm::DelegateCommand* TogglePlayPauseCommand() const { return m_togglePlayPauseCommand.get(); }

    // Sends "stop" for a blank MediaUrl, else opens it paused. Throws MpvException.
    void LoadFile() override;
    // Pauses, loads the file when it is not loaded, then seeks; a state wait that runs out
    // skips the seek. The future fails with what libmpv raised. The seek runs from the UI
    // thread's queue, never inside this call, so its time change reaches no caller mid-call.
    QFuture<void> SetTimePosAsync(double seconds) override;
    // True once the state is reached; false when the wait limit passes first.
    QFuture<bool> WaitForFileState(Video::FileState state) const;
    QFuture<bool> WaitForPlayerState(Video::PlayerState state) const;
    // Fps from the file's container rate, else its estimated rate, else 25.
    void RefreshFps();

signals:
    void mediaUrlChanged();
    void fileStateChanged();
    void playerStateChanged();
    void fpsChanged();
    void trackTimeSecondsChanged();
    void timecodeTextChanged();
    void timePosInDoubleChanged();
    void volumeLevelChanged();
    void speedTextChanged();
    void isSpeedLockedChanged();
    void isPausedChanged();

    // libmpv's file events, announced on the UI thread. EndFile carries libmpv's end-file
    // reason (MPV_END_FILE_REASON_...) and, for an error, libmpv's text for it.
    void StartFile();
    void FileLoaded();
    void EndFile(int reason, const QString& errorText);
    void FileStateChanged(Kelvarin::Video::FileState state);
    // The event loop ended with this error; states no longer change.
    void EventLoopFaulted(const QString& error);

private:
    struct States {
        std::atomic<Video::FileState> File{Video::FileState::None};
        std::atomic<Video::PlayerState> Player{Video::PlayerState::Playing};
    };

    // Event thread.
    void OnMpvEvent(const mpv_event& event);
    void OnPropertyChange(std::uint64_t id, const mpv_event_property& property);
    void StoreFileState(Video::FileState state);
    void StorePlayerState(Video::PlayerState state);
    bool HasPath() const;
    // Queues the action for the UI thread, where it runs while this object lives.
    template <typename Action>
    void Announce(Action action);

    // UI thread.
    void AnnounceFileState(Video::FileState state);
    void AnnouncePlayerState();
    void RefreshCommands();
    QFuture<bool> WaitFor(std::function<bool(const States&)> reached) const;

    std::shared_ptr<States> m_states = std::make_shared<States>();
    std::chrono::milliseconds m_stateWaitLimit;
    QString m_mediaUrl;
    double m_fps = 25.0;
    double m_trackTimeSeconds = 0;
    QStringList m_speedList;
    QString m_speedText;
    bool m_isSpeedLocked = false;
    std::unique_ptr<Mvvm::DelegateCommand> m_toggleMuteCommand;
    std::unique_ptr<Mvvm::DelegateCommand> m_playCommand;
    std::unique_ptr<Mvvm::DelegateCommand> m_pauseCommand;
    std::unique_ptr<Mvvm::DelegateCommand> m_stopCommand;
    std::unique_ptr<Mvvm::DelegateCommand> m_togglePlayPauseCommand;
    // Last: its event thread, which uses the members above, goes first.
    std::unique_ptr<Mpv::MpvContext> m_context;
};

} // namespace Kelvarin::Video
