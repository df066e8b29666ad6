#include "Kelvarin/ViewModels/MainViewModelFixture.h"

#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include <QPromise>

#include <map>

namespace KelvarinTests {
namespace {

using Kelvarin::Services::IAudioWaveformService;

class AudioPeaksTests : public MainViewModelFixture {};

// Peaks requests answered by the test, one per video path.
class HeldAudioWaveformService : public IAudioWaveformService {
public:
    QFuture<AudioPeaksPtr> GetPeaksAsync(const QString& videoPath, std::stop_token) override
    {
        // A second request for the same path replaces the first one's promise.
        auto& promise = Requests[videoPath];
        promise = std::make_shared<QPromise<AudioPeaksPtr>>();
        promise->start();
        return promise->future();
    }

    void Answer(const QString& videoPath, AudioPeaksPtr peaks)
    {
        // at() throws for a path that was never requested, so a load that did not reach the
        // service fails the test here.
        Requests.at(videoPath)->addResult(std::move(peaks));
        Requests.at(videoPath)->finish();
    }

    std::map<QString, std::shared_ptr<QPromise<AudioPeaksPtr>>> Requests;
};

TEST_F(AudioPeaksTests, TwoQuickVideoChanges_KeepOnlyTheSecondsPeaks)
{
    HeldAudioWaveformService waveform;
    RecreateModel(&waveform);
    auto project = ActivateNewProject(1);
    const QString first = Files.Write("first.mp4", "video");
    const QString second = Files.Write("second.mp4", "video");
    // Both hold the same sample on purpose: the final check compares pointers, not contents.
    auto firstPeaks = std::make_shared<const Kelvarin::Audio::AudioPeaks>(std::vector<float>{0.5F});
    auto secondPeaks = std::make_shared<const Kelvarin::Audio::AudioPeaks>(std::vector<float>{0.5F});

    project->SetReferenceVideoText(first);
    Model->LoadAudioPeaks(*project, first);
    project->SetReferenceVideoText(second);
    Model->LoadAudioPeaks(*project, second);
    // The answers come in reverse order, so the outdated one is the last to arrive.
    waveform.Answer(second, secondPeaks);
    waveform.Answer(first, firstPeaks);
    Dispatcher.RunPending();

    EXPECT_EQ(project->AudioPeaks(), secondPeaks);
}

} // namespace
} // namespace KelvarinTests
