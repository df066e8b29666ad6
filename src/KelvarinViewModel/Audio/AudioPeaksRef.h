#pragma once
// The peaks as a QML value, so views bind them like any other property: a shared reference
// to the immutable AudioPeaks, or none. Equal when both refer to the same peaks.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Kelvarin::Audio {

class AudioPeaks;

class AudioPeaksRef {
    Q_GADGET
    QML_VALUE_TYPE(audioPeaks)
    // True while there are no peaks; the waveform strip hides then.
    Q_PROPERTY(bool isNull READ IsNull CONSTANT)

public:
    AudioPeaksRef() = default;
    AudioPeaksRef(std::shared_ptr<const AudioPeaks> peaks) : m_peaks(std::move(peaks)) {}

    const std::shared_ptr<const AudioPeaks>& Peaks() const { return m_peaks; }
    bool IsNull() const { return m_peaks == nullptr; }

    bool operator==(const AudioPeaksRef&) const = default;

private:
    std::shared_ptr<const AudioPeaks> m_peaks;
};

} // namespace Kelvarin::Audio
