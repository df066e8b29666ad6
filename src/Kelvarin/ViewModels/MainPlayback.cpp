/*
 * Wires a playback control to its inputs and to the view. The constructor settles on the devices,
 * builds the control over them, and then connects the signals: the player's time and end of file
 * go into the control through Guarded, while state changes of the control, platform and player
 * come out as this object's own signals. The status subscription is made last, when the control it
 * takes its handler from exists. The commands go the other way, from a button through a small
 * lambda into the control.
 */
#include "Kelvarin/ViewModels/MainPlayback.h"

#include "Caldrevo/Core/ExternalIOClient.h"
#include "Caldrevo/Core/MotionBase.h"
#include "Caldrevo/Core/TurntableClient.h"
#include "KelvarinViewModel/Playback/PlaybackDevices.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <utility>

namespace Kelvarin {

namespace {

// The I/O box and turntable clients are the process-wide defaults; only the motion controller is
// passed in.
std::shared_ptr<Playback::IPlaybackDevices> ProgramDevices(Caldrevo::Core::MotionBase& platform)
{
    return std::make_shared<Playback::PlaybackDevices>(platform, Caldrevo::Core::ExternalIOClient::Default(),
                                                       Caldrevo::Core::TurntableClient::Default());
}

} // namespace

MainPlayback::MainPlayback(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_platform(dependencies.Platform)
    , m_devices(dependencies.Replaced.Devices ? std::move(dependencies.Replaced.Devices)
                                              : ProgramDevices(dependencies.Platform))
{
    Video::VideoViewModel& player = dependencies.Player;
    // Built in the body rather than the initializer list, after m_devices is filled, because the
    // control is given *m_devices.
    m_control = std::make_unique<Playback::PlaybackControl>(
        Playback::PlaybackControl::Dependencies{.Dispatcher = dependencies.Dispatcher,
                                                .Player = player,
                                                .DataTracks = dependencies.DataTracks,
                                                .Events = dependencies.Events,
                                                .Devices = *m_devices,
                                                .AppSettings = Settings::Default(),
                                                .LoadAudioPeaks = std::move(dependencies.LoadAudioPeaks),
                                                .Now = std::move(dependencies.Replaced.Now)});

    connect(m_control.get(), &Playback::PlaybackControl::isPlayingChanged, this, &MainPlayback::isPlayingChanged);
    // The player is not owned here; naming `this` as the context makes Qt drop these connections
    // when this object goes.
    connect(&player, &Video::VideoViewModel::timePosInDoubleChanged, this, [this] {
        Guarded("Following the video's time failed.", [this] { m_control->VideoViewVm_TimePosChanged(); });
    });
    connect(&player, &Video::VideoViewModel::EndFile, this, [this] {
        Guarded("Handling the video's end of file failed.", [this] { m_control->VideoViewVm_EndFile(); });
    });
    connect(&m_platform, &Caldrevo::Core::MotionBase::isConnectedChanged, this, &MainPlayback::canPlayChanged);
    // A new file state affects both whether playback can start and how long a frame lasts, so both
    // signals are raised; a change of fps alone raises only the second.
    connect(&player, &Video::VideoViewModel::fileStateChanged, this, [this] {
        emit canPlayChanged();
        emit frameSecondsChanged();
    });
    connect(&player, &Video::VideoViewModel::fpsChanged, this, &MainPlayback::frameSecondsChanged);

    // `devices` is not used in the body but must stay in the capture: it is what keeps them alive
    // during a call. `this` is left out on purpose, as the handler may still be running on the
    // receive thread after this object is gone.
    m_statusSubscription = m_platform.M2HReceived.Subscribe(
        [devices = m_devices, handler = m_control->StatusPacketHandler()] { handler(); });
}

MainPlayback::~MainPlayback()
{
    // A call already under way keeps its copy of the handler, the devices with it; the control
    // it reaches stops forwarding once it is gone.
    m_platform.M2HReceived.Unsubscribe(m_statusSubscription);
    // Released explicitly while m_devices still holds the devices the control was given.
    m_control.reset();
}

void MainPlayback::Guarded(const char* what, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(what);
    }
}

QString MainPlayback::PlayButtonIcon() const
{
    // Computed on each call and not cached, so a view has to read it again after isPlayingChanged.
    return QStringView(m_control->IsPlaying() ? PauseGlyph : PlayGlyph).toString();
}

// Created on the first call and owned by this object; later calls return the same pointer, which
// callers must not delete.
Mvvm::AsyncDelegateCommand* MainPlayback::PlayOrPauseCommand()
{
    if (!m_playOrPauseCommand) {
        // The command's parameter is handed on as text; a parameter that is not set becomes an
        // empty string.
        m_playOrPauseCommand = std::make_unique<Mvvm::AsyncDelegateCommand>(
            [this](const QVariant& parameter) { return m_control->PlayOrPauseAsync(parameter.toString()); },
            [this](const QVariant&) { return m_control->CanPlay(); });
        m_playOrPauseCommand->ObservesProperty(this, &MainPlayback::canPlayChanged);
    }
    return m_playOrPauseCommand.get();
}

// The factory captures `action` by reference and moves from it, so it is valid only during this
// call: Get has to run it before returning and must not store it. The command itself then owns the
// moved action.
Mvvm::DelegateCommand* MainPlayback::Command(Mvvm::LazyCommand& slot, std::function<void()> action)
{
    return slot.Get([&action] {
        return std::make_unique<Mvvm::DelegateCommand>([action = std::move(action)](const QVariant&) { action(); });
    });
}

Mvvm::DelegateCommand* MainPlayback::SetLoopStartCommand()
{
    // The flag picks the end of the loop: true sets its start, false its end.
    return Command(m_setLoopStartCommand, [this] { m_control->SetLoopPoint(true); });
}

Mvvm::DelegateCommand* MainPlayback::SetLoopEndCommand()
{
    return Command(m_setLoopEndCommand, [this] { m_control->SetLoopPoint(false); });
}

Mvvm::DelegateCommand* MainPlayback::ClearLoopCommand()
{
    return Command(m_clearLoopCommand, [this] { m_control->ClearLoop(); });
}

Mvvm::DelegateCommand* MainPlayback::GotoPreviousMarkCommand()
{
    // The sign gives the direction: -1 for the mark before, 1 for the one after.
    return Command(m_gotoPreviousMarkCommand, [this] { m_control->GotoAdjacentMark(-1); });
}

Mvvm::DelegateCommand* MainPlayback::GotoNextMarkCommand()
{
    return Command(m_gotoNextMarkCommand, [this] { m_control->GotoAdjacentMark(1); });
}

Mvvm::DelegateCommand* MainPlayback::LeftCommand()
{
    // SeekFrames takes a signed number of frames, so -1 is one frame back and 10 in
    // RightTenCommand is ten forward.
    return Command(m_leftCommand, [this] { m_control->SeekFrames(-1); });
}

Mvvm::DelegateCommand* MainPlayback::LeftTenCommand()
{
    return Command(m_leftTenCommand, [this] { m_control->SeekFrames(-10); });
}

Mvvm::DelegateCommand* MainPlayback::RightTenCommand()
{
    return Command(m_rightTenCommand, [this] { m_control->SeekFrames(10); });
}

Mvvm::DelegateCommand* MainPlayback::RightCommand()
{
    // Goes through the control's own Right() and not SeekFrames(1), so it is not simply the mirror
    // image of LeftCommand.
    return Command(m_rightCommand, [this] { m_control->Right(); });
}

} // namespace Kelvarin
