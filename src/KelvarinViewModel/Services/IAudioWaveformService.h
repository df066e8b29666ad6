#pragma once
// The loudness envelope of a reference video's sound, as the view models ask for it.

#include <QFuture>
#include <QString>

#include <memory>
#include <stop_token>

namespace Kelvarin::Audio {
class AudioPeaks;
}

namespace Kelvarin::Services {

class IAudioWaveformService {
public:
    using AudioPeaksPtr = std::shared_ptr<const Audio::AudioPeaks>;

    virtual ~IAudioWaveformService() = default;

    // Completes with the video's peaks, or with none when the path is blank, the file is
    // missing, has no sound or cannot be decoded. Cancelled when the token is cancelled before
    // the work starts.
    virtual QFuture<AudioPeaksPtr> GetPeaksAsync(const QString& videoPath, std::stop_token token) = 0;
};

} // namespace Kelvarin::Services
