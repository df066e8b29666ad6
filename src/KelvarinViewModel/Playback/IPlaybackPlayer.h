#pragma once
// The reference-video player as playback control uses it: its file and player states, its
// frame rate and clock, the script time it shows, its speed lock, pause, seek, load and stop.
// VideoViewModel is the program's; tests give a fake.
// UI thread only.

#include "KelvarinViewModel/Video/PlayerStates.h"

#include <QFuture>
#include <QString>

namespace Kelvarin::Playback {

class IPlaybackPlayer {
public:
    virtual ~IPlaybackPlayer() = default;

    virtual QString MediaUrl() const = 0;
    virtual void SetMediaUrl(const QString& value) = 0;
    virtual Video::FileState FileState() const = 0;
    virtual Video::PlayerState PlayerState() const = 0;
    virtual double Fps() const = 0;
    // The video's own clock, seconds.
    virtual double TimePosInDouble() const = 0;
    // The script time the player shows, seconds.
    virtual void SetTrackTimeSeconds(double value) = 0;
    virtual bool IsSpeedLocked() const = 0;
    virtual void SetIsSpeedLocked(bool value) = 0;
    virtual void SetSpeedText(const QString& value) = 0;
    // Throws when the player refuses.
    virtual void SetPause(bool paused) = 0;
    // Pauses, loads the file when needed, then seeks; the future fails with the player's error.
    // The new time is announced after this call has returned, never inside it.
    virtual QFuture<void> SetTimePosAsync(double seconds) = 0;
    virtual void LoadFile() = 0;
    virtual void Stop() = 0;
};

} // namespace Kelvarin::Playback
