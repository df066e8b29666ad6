/*
 * Most setters write a public field that the matching getter reads, so a test can prepare the
 * player and inspect it through the same fields. Only SetPause and SetTimePosAsync do more.
 * Loading and stopping are merely counted: a test that needs a loaded file sets File itself.
 */
#pragma once
// A reference-video player for playback-control tests: states and clock set by the test,
// seeks and pauses recorded, seeks finishing at once or failing as told.

#include "KelvarinViewModel/Playback/IPlaybackPlayer.h"

#include <QFuture>
#include <QPromise>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace KelvarinTests {

class FakePlaybackPlayer final : public Kelvarin::Playback::IPlaybackPlayer {
public:
    QString Url;
    Kelvarin::Video::FileState File = Kelvarin::Video::FileState::None;
    Kelvarin::Video::PlayerState Player = Kelvarin::Video::PlayerState::Stopped;
    double Rate = 25.0;
    double VideoClock = 0;
    double TrackTime = 0;
    bool SpeedLocked = false;
    // Starts away from normal speed, so that a reset to 1.00x can be seen.
    QString Speed = QStringLiteral("1.50x");
    bool SeeksFail = false;
    std::vector<double> Seeks;
    std::vector<bool> Pauses;
    int Loads = 0;
    int Stops = 0;
    // Run inside a seek, as a player does whose new time is announced before the seek returns.
    std::function<void()> DuringSeek;

    QString MediaUrl() const override { return Url; }
    void SetMediaUrl(const QString& value) override { Url = value; }
    Kelvarin::Video::FileState FileState() const override { return File; }
    Kelvarin::Video::PlayerState PlayerState() const override { return Player; }
    double Fps() const override { return Rate; }
    double TimePosInDouble() const override { return VideoClock; }
    void SetTrackTimeSeconds(double value) override { TrackTime = value; }
    bool IsSpeedLocked() const override { return SpeedLocked; }
    void SetIsSpeedLocked(bool value) override { SpeedLocked = value; }
    void SetSpeedText(const QString& value) override { Speed = value; }
    // The request is recorded in any case, but the state follows it only with a loaded file.
    void SetPause(bool paused) override
    {
        Pauses.push_back(paused);
        if (File == Kelvarin::Video::FileState::Loaded) {
            Player = paused ? Kelvarin::Video::PlayerState::Paused : Kelvarin::Video::PlayerState::Playing;
        }
    }
    // The seek is recorded, then DuringSeek runs, and the future comes back already finished.
    // VideoClock is left alone, so the player goes on telling the old time until the test changes
    // it.
    QFuture<void> SetTimePosAsync(double seconds) override
    {
        Seeks.push_back(seconds);
        if (DuringSeek) {
            DuringSeek();
        }
        QPromise<void> promise;
        promise.start();
        // The exception has to be stored before finish(); it then reaches whoever waits on the
        // future.
        if (SeeksFail) {
            promise.setException(std::make_exception_ptr(std::runtime_error("seek refused")));
        }
        promise.finish();
        return promise.future();
    }
    void LoadFile() override { ++Loads; }
    void Stop() override { ++Stops; }
};

} // namespace KelvarinTests
