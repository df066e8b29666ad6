#pragma once
// The main view model's playback: one PlaybackControl over the program's devices (the motion
// controller, the I/O box and the turntable), fed by the controller's status packets, the
// player's clock and its end of file, and the commands that start, stop, step, seek and loop.
// The main view model owns it, tells it each project switch and raises its changes as its own.
//
// Threads: UI thread, except the status-packet handler it subscribes to the controller, which
// runs on the controller's receive thread. Teardown: the subscription ends before the control
// goes, and the devices stay alive as long as a handler call already under way.

#include "KelvarinViewModel/Mvvm/AsyncDelegateCommand.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Playback/PlaybackControl.h"
#include "Quennick/CommonModule/Event.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Caldrevo::Core {
class MotionBase;
}

namespace Kelvarin {

class DataTracksViewModel;
namespace Mvvm {
class EventAggregator;
}
namespace Project {
class ProjectViewModel;
}
namespace Services {
class IDispatcherService;
}
namespace Video {
class VideoViewModel;
}

class MainPlayback : public QObject {
    Q_OBJECT

public:
    // What tests replace.
    struct Overrides {
        // The program's clients when none.
        std::shared_ptr<Playback::IPlaybackDevices> Devices;
        // Hold-to-play's clock; steady_clock when empty.
        Playback::PlaybackControl::Clock Now;
    };

    struct Dependencies {
        Services::IDispatcherService& Dispatcher;
        Video::VideoViewModel& Player;
        DataTracksViewModel& DataTracks;
        Mvvm::EventAggregator& Events;
        Caldrevo::Core::MotionBase& Platform;
        // Reloads the waveform of the current project's reference video.
        std::function<void(const QString&)> LoadAudioPeaks;
        Overrides Replaced;
    };

    // Glyphs of the play button, as path data in a 14 x 16 box.
    static constexpr auto PlayGlyph = u"M 0,0 L 14,8 L 0,16 Z";
    static constexpr auto PauseGlyph = u"M 0,0 H 5 V 16 H 0 Z M 9,0 H 14 V 16 H 9 Z";

    explicit MainPlayback(Dependencies dependencies, QObject* parent = nullptr);
    ~MainPlayback() override;
    MainPlayback(const MainPlayback&) = delete;
    MainPlayback& operator=(const MainPlayback&) = delete;

    Playback::PlaybackControl& Control() { return *m_control; }
    const Playback::PlaybackControl& Control() const { return *m_control; }
    void SetCurrentProject(Project::ProjectViewModel* project) { m_control->SetCurrentProject(project); }

    // The pause glyph while playing, else the play glyph.
    QString PlayButtonIcon() const;

    Mvvm::AsyncDelegateCommand* PlayOrPauseCommand();
    Mvvm::DelegateCommand* SetLoopStartCommand();
    Mvvm::DelegateCommand* SetLoopEndCommand();
    Mvvm::DelegateCommand* ClearLoopCommand();
    Mvvm::DelegateCommand* GotoPreviousMarkCommand();
    Mvvm::DelegateCommand* GotoNextMarkCommand();
    Mvvm::DelegateCommand* LeftCommand();
    Mvvm::DelegateCommand* LeftTenCommand();
    Mvvm::DelegateCommand* RightTenCommand();
    Mvvm::DelegateCommand* RightCommand();

signals:
    void isPlayingChanged();
    // The platform's connection or the video's file state changed.
    void canPlayChanged();
    void frameSecondsChanged();

private:
    Mvvm::DelegateCommand* Command(Mvvm::LazyCommand& slot, std::function<void()> action);
    // Runs a handler of the player's notifications; a failure is reported, not thrown into
    // the event loop.
    void Guarded(const char* what, const std::function<void()>& handler);

    Caldrevo::Core::MotionBase& m_platform;
    // Shared with the subscribed handler, so a packet being handled while this object goes
    // still finds them.
    std::shared_ptr<Playback::IPlaybackDevices> m_devices;
    std::unique_ptr<Playback::PlaybackControl> m_control;
    Quennick::CommonModule::Event<>::Id m_statusSubscription{};

    std::unique_ptr<Mvvm::AsyncDelegateCommand> m_playOrPauseCommand;
    Mvvm::LazyCommand m_setLoopStartCommand;
    Mvvm::LazyCommand m_setLoopEndCommand;
    Mvvm::LazyCommand m_clearLoopCommand;
    Mvvm::LazyCommand m_gotoPreviousMarkCommand;
    Mvvm::LazyCommand m_gotoNextMarkCommand;
    Mvvm::LazyCommand m_leftCommand;
    Mvvm::LazyCommand m_leftTenCommand;
    Mvvm::LazyCommand m_rightTenCommand;
    Mvvm::LazyCommand m_rightCommand;
};

} // namespace Kelvarin
