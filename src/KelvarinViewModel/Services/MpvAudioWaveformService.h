#pragma once
// The envelope of a video's sound through libmpv: a fresh headless context decodes the sound
// to a 16-bit mono 8000 Hz WAV file in the temporary folder ("Kelvarin-<32 hex>.wav", deleted
// whatever happens), which is folded into 10 ms peaks; the peaks are cached per video in the
// application-data folder's "Peaks" folder, so an unchanged video is decoded once.
//
// Threads: GetPeaksAsync is for the UI thread, where the cache is looked up. Extractions run
// one at a time in call order on the service's own pool threads; cancelling a request ends its
// extraction within one 200 ms wait slice, or cancels it within 20 ms while it waits its turn.
// Destroying the service cancels what is queued or running and waits for it.

#include "KelvarinViewModel/Services/IAudioWaveformService.h"
#include "KelvarinViewModel/Services/TurnQueue.h"

#include <QThreadPool>

#include <chrono>
#include <stop_token>

namespace Kelvarin::Services {

class MpvAudioWaveformService : public IAudioWaveformService {
public:
    struct Options {
        // An extraction that takes longer is stopped.
        std::chrono::milliseconds ExtractionLimit{std::chrono::seconds(600)};
    };

    MpvAudioWaveformService() : MpvAudioWaveformService(Options{}) {}
    explicit MpvAudioWaveformService(Options options);
    ~MpvAudioWaveformService() override;
    MpvAudioWaveformService(const MpvAudioWaveformService&) = delete;
    MpvAudioWaveformService& operator=(const MpvAudioWaveformService&) = delete;

    QFuture<AudioPeaksPtr> GetPeaksAsync(const QString& videoPath, std::stop_token token) override;

private:
    // Never throws: failures are logged and give none.
    AudioPeaksPtr Extract(const QString& videoPath, const std::stop_token& token) const;

    Options m_options;
    std::stop_source m_shutdown;
    // One extraction at a time, in call order.
    TurnQueue m_turns;
    QThreadPool m_pool;
};

} // namespace Kelvarin::Services
