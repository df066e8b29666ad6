// The main view model's requests for the reference video's audio peaks.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "KelvarinViewModel/Services/IAudioWaveformService.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"

#include <QFileInfo>
#include <QPointer>

namespace Kelvarin {

// Drops the old peaks at once, hands extraction to the waveform service, and posts the outcome
// through the dispatcher, where it is applied only if the request still matches the current
// project.
void MainViewModel::LoadAudioPeaks(Project::ProjectViewModel& project, const QString& videoPath)
{
    // Stopping comes before the path check, so a blank or missing video also ends the older
    // request.
    if (m_peaksCancellation) {
        m_peaksCancellation->request_stop();
        m_peaksCancellation.reset();
    }
    if (project.AudioPeaks()) {
        project.SetAudioPeaks(nullptr);
    }
    if (videoPath.trimmed().isEmpty() || !QFileInfo(videoPath).isFile()) {
        return;
    }
    // A stop request cannot be undone, so each extraction gets a new source.
    std::stop_source& request = m_peaksCancellation.emplace();
    const std::stop_token stop = request.get_token();
    QFuture<Services::IAudioWaveformService::AudioPeaksPtr> peaks = m_audioWaveformService.GetPeaksAsync(videoPath, stop);
    // Captured by itself because the continuation may run after this object is gone.
    Services::IDispatcherService& dispatcher = m_dispatcherService;
    peaks.then([&dispatcher, guard = QPointer(this), requested = &project, videoPath,
                stop](QFuture<Services::IAudioWaveformService::AudioPeaksPtr> finished) {
        Services::IAudioWaveformService::AudioPeaksPtr result;
        try {
            if (!finished.isCanceled() && finished.resultCount() > 0) {
                result = finished.result();
            }
        } catch (...) {
            // A failed extraction leaves the strip empty.
        }
        dispatcher.Post([guard, requested, videoPath, stop, result] {
            // The order matters: `requested` is a raw pointer, dereferenced only once it is known
            // to equal the current project.
            if (!guard || stop.stop_requested() || guard->m_currentProject.get() != requested ||
                requested->ReferenceVideoText() != videoPath) {
                return;
            }
            requested->SetAudioPeaks(result);
        });
    });
}

} // namespace Kelvarin
