/*
 * Turns libmpv's events into two atomic states and Qt signals, and turns writes and commands from
 * the UI into libmpv calls. The constructor builds the commands, registers the observations and
 * only then starts the event loop; from there OnMpvEvent and OnPropertyChange store states on the
 * event thread and pass announcements to the UI thread through Announce. Commands, getters and
 * waits read the same atomics, so a new state can be visible before its signal is raised.
 * SetTimePosAsync chains pause, wait, load where needed and seek, relying on the states the event
 * thread stores.
 */
#include "KelvarinViewModel/Video/VideoViewModel.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Settings.h"
#include "KelvarinViewModel/Timecode.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "Quennick/CommonModule/LogException.h"
#include "Quennick/CommonModule/NumberText.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace Kelvarin::Video {

namespace {

using Quennick::CommonModule::ExceptionHandler;
using Quennick::CommonModule::TaskExtensions::WhileAlive;

struct ObservedProperty {
    const char* Name;
    // MPV_FORMAT_NONE asks libmpv for the notice of a change without its value. The two flag rows
    // ask for the value as well, because OnPropertyChange derives the states from it.
    mpv_format Format;
    // The change announced on the UI thread; a typed signal where QML shows the value.
    QStringView Notification;
    // When null, the change is announced by name only.
    void (VideoViewModel::*Signal)() = nullptr;
};

// Registered in this order; the index is the observation's id.
const std::array<ObservedProperty, 11>& ObservedProperties()
{
    static const std::array<ObservedProperty, 11> properties{{
        {"paused-for-cache", MPV_FORMAT_FLAG, u"IsBuffering"},
        {"pause", MPV_FORMAT_FLAG, u"IsPaused", &VideoViewModel::isPausedChanged},
        {"cache-buffering-state", MPV_FORMAT_NONE, u"CacheBufferingState"},
        {"duration", MPV_FORMAT_NONE, u"Duration"},
        {"time-pos", MPV_FORMAT_NONE, u"TimePos", &VideoViewModel::timePosInDoubleChanged},
        {"time-remaining", MPV_FORMAT_NONE, u"TimeRemaining"},
        {"mute", MPV_FORMAT_NONE, u"IsMuted"},
        {"volume", MPV_FORMAT_NONE, u"Volume", &VideoViewModel::volumeLevelChanged},
        {"seekable", MPV_FORMAT_NONE, u"IsSeekable"},
        {"path", MPV_FORMAT_NONE, u"Path"},
        {"percent-pos", MPV_FORMAT_NONE, u"PercentPos"},
    }};
    return properties;
}
// Both ids must match the row positions in ObservedProperties. A row inserted ahead of "pause"
// without changing them would make OnPropertyChange read the wrong property as a state.
constexpr std::uint64_t PausedForCacheId = 0;
constexpr std::uint64_t PauseId = 1;

// "0.25x" without its "x", read the way the speed list is written whatever the locale:
// white space around it, a sign, a decimal point, an exponent and thousands separators.
double ParseSpeed(const QString& text)
{
    // chopped must not be asked for more characters than there are, hence the min: an empty text
    // stays empty and fails below as not a number.
    std::string number = text.chopped(std::min<qsizetype>(1, text.size())).trimmed().toStdString();
    // Commas are dropped wherever they stand, so "1,250x" gives 1250 and a comma never acts as a
    // decimal point.
    std::erase(number, ',');
    const auto value = Quennick::CommonModule::ParseWhole<double>(number, Quennick::CommonModule::LeadingPlus::Allowed);
    if (!value) {
        throw Quennick::CommonModule::FormatException("The speed '" + text.toStdString() + "' is not a number.");
    }
    return *value;
}

// Builds a future that has already failed, so SetTimePosAsync reports an immediate error the same
// way as a later one. The exception goes in before finish, because a finished promise takes no
// more.
QFuture<void> FailedFuture(std::exception_ptr error)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

} // namespace

VideoViewModel::VideoViewModel(Options options, QObject* parent)
    : ViewModelBase(parent)
    , m_stateWaitLimit(options.StateWaitLimit)
    , m_speedList{QStringLiteral("0.25x"), QStringLiteral("0.50x"), QStringLiteral("0.75x"), QStringLiteral("1.00x"),
                  QStringLiteral("1.25x"), QStringLiteral("1.50x"), QStringLiteral("1.75x"), QStringLiteral("2.00x")}
    , m_speedText(QStringLiteral("1.00x"))
{
    using Mvvm::DelegateCommand;
    // The commands reach m_context only when they run, so they can be built before it exists.
    m_toggleMuteCommand = std::make_unique<DelegateCommand>([this](const QVariant&) { m_context->Command({"cycle", "mute"}); });
    m_playCommand = std::make_unique<DelegateCommand>(
        [this](const QVariant&) { m_context->SetFlag("pause", false); },
        [this](const QVariant&) { return FileState() == Video::FileState::Loaded && PlayerState() == Video::PlayerState::Paused; });
    m_pauseCommand = std::make_unique<DelegateCommand>(
        [this](const QVariant&) { m_context->SetFlag("pause", true); },
        [this](const QVariant&) { return FileState() == Video::FileState::Loaded && PlayerState() == Video::PlayerState::Playing; });
    m_stopCommand = std::make_unique<DelegateCommand>([this](const QVariant&) { m_context->Command({"stop"}); },
                                                      [this](const QVariant&) { return FileState() != Video::FileState::None; });
    // Only Stopped disables this command. The file state plays no part, so it stays enabled while
    // buffering, when play and pause are not.
    m_togglePlayPauseCommand = std::make_unique<DelegateCommand>(
        [this](const QVariant&) { m_context->Command({"cycle", "pause"}); },
        [this](const QVariant&) {
            return PlayerState() == Video::PlayerState::Playing || PlayerState() == Video::PlayerState::Paused;
        });

    // Runs on each change to Loaded, including the return from Buffering, so the frame rate is
    // read again then.
    connect(this, &VideoViewModel::FileStateChanged, this, [this](Video::FileState state) {
        if (state == Video::FileState::Loaded) {
            RefreshFps();
        }
    });

    m_context = std::make_unique<Mpv::MpvContext>(options.MpvOptions);
    const auto& observed = ObservedProperties();
    // The id given here comes back as reply_userdata, which is how OnPropertyChange finds the row.
    // Observing comes before Start so that the loop has its observations from the beginning.
    for (std::uint64_t id = 0; id < observed.size(); ++id) {
        m_context->Observe(id, observed[id].Name, observed[id].Format);
    }
    m_context->Start([this](const mpv_event& event) { OnMpvEvent(event); },
                     [this](std::exception_ptr fault) {
                         Quennick::CommonModule::LogException(
                             spdlog::level::err, fault,
                             "mpv 事件循环已退出, 此后收不到任何 mpv 事件, 视频状态将冻结");
                         // The exception is turned into text on this thread, so the posted action
                         // carries only a string.
                         Announce([text = QString::fromStdString(Quennick::CommonModule::DescribeException(fault))](
                                      VideoViewModel& model) { emit model.EventLoopFaulted(text); });
                     });
}

VideoViewModel::~VideoViewModel()
{
    // Runs while every member is still whole, since the event thread may be using them until it
    // stops.
    Dispose();
}

void VideoViewModel::Dispose()
{
    // The context object is kept, so a later call meets a disposed context and not a null pointer;
    // SetTimePosInDouble and SetVolumeLevel check IsDisposed for this.
    m_context->Dispose();
}

// Actions receive the model as an argument and capture plain values. They run later, when the
// object may be gone and libmpv's event data is no longer valid.
template <typename Action>
void VideoViewModel::Announce(Action action)
{
    // The event thread is joined before the object goes, so the pointer is made while it lives;
    // the UI thread, where the object also ends, tells whether it still does.
    KelvarinViewModel::CurrentPlatform::PostToUIThread(
        [self = QPointer<VideoViewModel>(this), action = std::move(action)]() mutable {
            if (self) {
                action(*self);
            }
        });
}

// Each file event stores its states before it is announced, so a handler of StartFile, FileLoaded
// or EndFile never finds the state from before the event.
void VideoViewModel::OnMpvEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        StoreFileState(Video::FileState::Opening);
        Announce([](VideoViewModel& model) { emit model.StartFile(); });
        break;
    case MPV_EVENT_FILE_LOADED:
        // The play state first, so that whoever sees Loaded also sees how it was loaded.
        StorePlayerState(m_context->GetFlag("pause").value_or(true) ? Video::PlayerState::Paused : Video::PlayerState::Playing);
        StoreFileState(Video::FileState::Loaded);
        Announce([](VideoViewModel& model) { emit model.FileLoaded(); });
        break;
    case MPV_EVENT_END_FILE: {
        const auto& endFile = *static_cast<const mpv_event_end_file*>(event.data);
        StoreFileState(Video::FileState::None);
        StorePlayerState(Video::PlayerState::Stopped);
        // The reason and error text are copied out here because libmpv owns event.data and reuses
        // it after this event.
        const int reason = endFile.reason;
        const QString errorText = reason == MPV_END_FILE_REASON_ERROR ? QString::fromUtf8(mpv_error_string(endFile.error))
                                                                      : QString();
        Announce([reason, errorText](VideoViewModel& model) { emit model.EndFile(reason, errorText); });
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        OnPropertyChange(event.reply_userdata, *static_cast<const mpv_event_property*>(event.data));
        break;
    default:
        break;
    }
}

void VideoViewModel::OnPropertyChange(std::uint64_t id, const mpv_event_property& property)
{
    if (id >= ObservedProperties().size()) {
        return;
    }
    // Only a flag that carries a value may change a state. Other reports, including a flag libmpv
    // currently has no value for, go straight to the announcement below.
    if (property.format == MPV_FORMAT_FLAG && property.data != nullptr) {
        const bool on = *static_cast<const int*>(property.data) != 0;
        if (id == PausedForCacheId) {
            if (on) {
                StoreFileState(Video::FileState::Buffering);
            } else if (!HasPath()) {
                // Off says only that playback is not waiting for the cache; the path tells an idle
                // player from one with a file.
                StoreFileState(Video::FileState::None);
            } else if (FileState() != Video::FileState::Loaded) {
                StoreFileState(Video::FileState::Loaded);
            }
        } else if (id == PauseId) {
            if (on) {
                StorePlayerState(Video::PlayerState::Paused);
            } else if (HasPath()) {
                StorePlayerState(Video::PlayerState::Playing);
            } else {
                // Without a path the play state is left alone, so an unpause after the end of a
                // file keeps Stopped.
                StoreFileState(Video::FileState::None);
            }
        }
    }
    // Only the id travels. Getters such as IsPaused and VolumeLevel ask libmpv when they are read,
    // so a late announcement still yields the current value.
    Announce([id](VideoViewModel& model) {
        const ObservedProperty& observed = ObservedProperties()[id];
        model.RaisePropertyChanged(observed.Signal ? Change(observed.Signal, observed.Notification)
                                                   : Change(observed.Notification));
    });
}

bool VideoViewModel::HasPath() const
{
    const auto path = m_context->GetString("path");
    return path && !path->empty();
}

void VideoViewModel::StoreFileState(Video::FileState state)
{
    // exchange returns the previous value, so storing and comparing are one atomic step and a
    // repeated state announces nothing.
    if (m_states->File.exchange(state) != state) {
        Announce([state](VideoViewModel& model) { model.AnnounceFileState(state); });
    }
}

void VideoViewModel::StorePlayerState(Video::PlayerState state)
{
    if (m_states->Player.exchange(state) != state) {
        Announce([](VideoViewModel& model) { model.AnnouncePlayerState(); });
    }
}

// The property signal carries no value, so bindings read the newest state, while FileStateChanged
// passes the state of this one change. If Opening and Loaded are stored in quick succession, a
// slot can receive Opening while FileState() already answers Loaded.
void VideoViewModel::AnnounceFileState(Video::FileState state)
{
    RaisePropertyChanged({&VideoViewModel::fileStateChanged, u"FileState"});
    emit FileStateChanged(state);
    RefreshCommands();
}

void VideoViewModel::AnnouncePlayerState()
{
    RaisePropertyChanged({&VideoViewModel::playerStateChanged, u"PlayerState"});
    RefreshCommands();
}

// Needed after either state changes, since the conditions of these four commands read both. The
// mute command has no condition and is left out.
void VideoViewModel::RefreshCommands()
{
    m_playCommand->RaiseCanExecuteChanged();
    m_pauseCommand->RaiseCanExecuteChanged();
    m_stopCommand->RaiseCanExecuteChanged();
    m_togglePlayPauseCommand->RaiseCanExecuteChanged();
}

void VideoViewModel::SetMediaUrl(const QString& value)
{
    SetProperty(m_mediaUrl, value, {&VideoViewModel::mediaUrlChanged, u"MediaUrl"});
}

void VideoViewModel::SetFps(double value)
{
    // The timecode depends on the rate, so both are announced together. The value is stored as
    // given; it is RefreshFps that admits only finite rates above zero.
    SetProperty(m_fps, value,
                {{&VideoViewModel::timecodeTextChanged, u"TimecodeText"}, {&VideoViewModel::fpsChanged, u"Fps"}});
}

void VideoViewModel::SetTrackTimeSeconds(double value)
{
    SetProperty(m_trackTimeSeconds, value,
                {{&VideoViewModel::timecodeTextChanged, u"TimecodeText"},
                 {&VideoViewModel::trackTimeSecondsChanged, u"TrackTimeSeconds"}});
}

QString VideoViewModel::TimecodeText() const
{
    try {
        return Timecode::Format(m_trackTimeSeconds, m_fps);
    } catch (const std::exception&) {
        // Read by bindings: a time beyond what a timecode shows has no text.
        return {};
    }
}

double VideoViewModel::TimePosInDouble() const
{
    return m_context->GetDouble("time-pos").value_or(0.0);
}

void VideoViewModel::SetTimePosInDouble(double seconds)
{
    if (!std::isfinite(seconds)) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException("seconds", Quennick::CommonModule::FormatRoundTrip(seconds));
    }
    // The comparison is exact, and a missing "time-pos" equals no number, so without a current
    // time the seek is still sent.
    if (m_context->IsDisposed() || m_context->GetDouble("time-pos") == seconds) {
        return;
    }
    // "absolute" counts the seconds from the start of the file; without it libmpv seeks relative
    // to the current position.
    m_context->Command({"seek", Quennick::CommonModule::FormatRoundTrip(seconds), "absolute"});
    RaisePropertyChanged({&VideoViewModel::timePosInDoubleChanged, u"TimePosInDouble"});
}

double VideoViewModel::VolumeLevel() const
{
    return std::trunc(m_context->GetDouble("volume").value_or(0.0));
}

void VideoViewModel::SetVolumeLevel(double value)
{
    try {
        const double current = VolumeLevel();
        if (m_context->IsDisposed() || !std::isfinite(value) || value == current) {
            return;
        }
        // Compared again after clamping and truncating: with the volume at 100, a value of 130
        // becomes 100 and nothing is set or saved. At 55, a value of 55.9 becomes 55 and also
        // stops here.
        const double volume = std::trunc(std::clamp(value, 0.0, 100.0));
        if (volume == current) {
            return;
        }
        m_context->SetDouble("volume", volume);
        RaisePropertyChanged({&VideoViewModel::volumeLevelChanged, u"VolumeLevel"});
        // Saved only after libmpv has taken the volume, so a failure above leaves the setting as
        // it was.
        Settings::Default().VideoVolume = static_cast<std::int64_t>(volume);
        Settings::Default().Save();
    } catch (...) {
        ExceptionHandler::Default().ReportCurrentException("Failed to set the video volume.");
    }
}

void VideoViewModel::ApplySavedVolume()
{
    // The stored setting may lie outside the range: 130 becomes 100 and -5 becomes 0. Unlike in
    // SetVolumeLevel, nothing is caught here.
    const auto volume = std::clamp<std::int64_t>(Settings::Default().VideoVolume, 0, 100);
    m_context->SetDouble("volume", static_cast<double>(volume));
    RaisePropertyChanged({&VideoViewModel::volumeLevelChanged, u"VolumeLevel"});
}

void VideoViewModel::SetSpeedText(const QString& value)
{
    // The text is stored and announced before it is parsed, so SpeedText keeps the new text even
    // when the speed cannot be set.
    if (!SetProperty(m_speedText, value, {&VideoViewModel::speedTextChanged, u"SpeedText"})) {
        return;
    }
    try {
        m_context->SetDouble("speed", ParseSpeed(value));
    } catch (...) {
        ExceptionHandler::Default().ReportCurrentException("Failed to set the video speed.");
    }
}

void VideoViewModel::SetIsSpeedLocked(bool value)
{
    SetProperty(m_isSpeedLocked, value, {&VideoViewModel::isSpeedLockedChanged, u"IsSpeedLocked"});
}

bool VideoViewModel::IsPaused() const
{
    return m_context->GetFlag("pause").value_or(true);
}

void VideoViewModel::SetPause(bool paused)
{
    m_context->SetFlag("pause", paused);
}

void VideoViewModel::Stop()
{
    m_context->Command({"stop"});
}

void VideoViewModel::LoadFile()
{
    if (m_mediaUrl.trimmed().isEmpty()) {
        m_context->Command({"stop"});
        return;
    }
    // Must come before "loadfile", or the file could start playing. The FILE_LOADED case then
    // reads this flag and stores Paused.
    m_context->SetFlag("pause", true);
    m_context->Command({"loadfile", Mpv::MpvContext::LocalFilePath(m_mediaUrl), "replace"});
}

void VideoViewModel::RefreshFps()
{
    auto rate = m_context->GetDouble("container-fps");
    if (!rate) {
        rate = m_context->GetDouble("estimated-vf-fps");
    }
    // A missing, infinite, NaN, zero or negative rate becomes 25; a rate such as 29.97 is kept.
    SetFps(rate && std::isfinite(*rate) && *rate > 0 ? *rate : 25.0);
    // SetFps is silent when the rate is unchanged, so this makes bindings read the timecode again
    // even then.
    RaisePropertyChanged({&VideoViewModel::timecodeTextChanged, u"TimecodeText"});
}

// Polls on a pool thread and holds that thread until it ends. It captures the shared States and a
// copy of the limit, never this, so it may outlive the view model. A state that comes and goes
// between two polls can be missed.
QFuture<bool> VideoViewModel::WaitFor(std::function<bool(const States&)> reached) const
{
    return QtConcurrent::run([states = m_states, limit = m_stateWaitLimit, reached = std::move(reached)] {
        const auto start = std::chrono::steady_clock::now();
        while (true) {
            if (reached(*states)) {
                return true;
            }
            // Tested after the state, so a state already reached gives true at once, even with a
            // limit of zero.
            if (std::chrono::steady_clock::now() - start > limit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

QFuture<bool> VideoViewModel::WaitForFileState(Video::FileState state) const
{
    return WaitFor([state](const States& states) { return states.File.load() == state; });
}

QFuture<bool> VideoViewModel::WaitForPlayerState(Video::PlayerState state) const
{
    return WaitFor([state](const States& states) { return states.Player.load() == state; });
}

QFuture<void> VideoViewModel::SetTimePosAsync(double seconds)
{
    try {
        // This only asks for the pause. PlayerState follows once the event thread hears of it,
        // which is why both branches wait for Paused.
        m_context->SetFlag("pause", true);
    } catch (...) {
        return FailedFuture(std::current_exception());
    }
    // The waits run on the pool and may outlast this object. The seek itself always comes from
    // the UI thread's queue, so the caller never sees the time change inside this call.
    if (FileState() == Video::FileState::Loaded) {
        return WhileAlive(WaitForPlayerState(Video::PlayerState::Paused), this, [this, seconds](QFuture<bool> paused) {
            paused.waitForFinished(); // rethrows what the wait threw
            // Asked again because the file may have ended during the wait.
            if (FileState() == Video::FileState::Loaded) {
                SetTimePosInDouble(seconds);
            }
        });
    }
    const QPointer self(this);
    // The result of the pause wait is not used, since LoadFile sets the pause itself. The
    // continuation runs on the application's thread and is not tied to this object, hence the
    // QPointer; unwrap turns the future of a future into one, carrying any exception along.
    QFuture<bool> loaded = WaitForPlayerState(Video::PlayerState::Paused)
                               .then(QCoreApplication::instance(),
                                     [self](bool) {
                                         if (!self) {
                                             return QtFuture::makeReadyFuture(false);
                                         }
                                         self->LoadFile();
                                         return self->WaitForFileState(Video::FileState::Loaded);
                                     })
                               .unwrap();
    return WhileAlive(std::move(loaded), this, [this, seconds](QFuture<bool> isLoaded) {
        // result() rethrows what the load or the waits threw, and false, from a load that took too
        // long or an object already gone, skips the seek.
        if (isLoaded.result()) {
            SetTimePosInDouble(seconds);
        }
    });
}

} // namespace Kelvarin::Video
