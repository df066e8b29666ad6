// One status packet of live playback on a 30-minute project of 13 tracks (six platform
// tracks, the turntable, four I/O outputs and two helper tracks): the receive thread's
// handler picks up the running playback, moves it one frame on, reads that frame under each
// track's lock, runs the pose smoother and the turntable ramp, checks the four I/O outputs and
// hands the position to the UI thread. The devices only count what they are given, so the
// figure is the handler's own time; the loop range keeps the play head inside the tracks.
// Reports the heap allocations per packet: the one posted action is all there should be.

#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Playback/IPlaybackDevices.h"
#include "KelvarinViewModel/Playback/PlaybackControl.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "KelvarinViewModel/Settings.h"
#include "Playback/FakePlaybackPlayer.h"
#include "Support/HeapCounter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <spdlog/spdlog.h>

#include <cstdint>

namespace {

class CountingDevices final : public Kelvarin::Playback::IPlaybackDevices {
public:
    std::int64_t Sent = 0;

    bool IsPlatformConnected() const override { return true; }
    std::uint16_t PlatformStatusWord() const override { return 6; }
    std::uint64_t PlatformStreamEpoch() const override { return 0; }
    void MoveInner(float, float, float, float, float, float) override { ++Sent; }
    void FollowUp(float, float, float, float, float, float) override { ++Sent; }
    bool IsIoBoxConnected() const override { return true; }
    void SetIoOutput(int, bool) override { ++Sent; }
    bool IsTurntableConnected() const override { return true; }
    void SendTurntableAngle(float) override { ++Sent; }
    Caldrevo::Core::Script::MotionClientState PlatformClientState() const override
    {
        Caldrevo::Core::Script::MotionClientState state;
        state.PoseMin.fill(-1e6f);
        state.PoseMax.fill(1e6f);
        return state;
    }
    float TurntableActualAngle() const override { return 0; }
};

// Drops what is posted: the UI thread's side is not part of the packet.
class DroppingDispatcher final : public Kelvarin::Services::IDispatcherService {
public:
    std::int64_t Posted = 0;
    void Post(std::function<void()>) override { ++Posted; }
};

void BM_StatusPacketHandler(benchmark::State& state)
{
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    // The I/O outputs switch every few seconds; their log line is not what is measured.
    spdlog::set_level(spdlog::level::off);
    Kelvarin::Mvvm::EventAggregator events;
    const std::unique_ptr<Kelvarin::Project::ProjectViewModel> project = KelvarinTests::MakeProject(events, 13, 30, 7);
    project->SetLoopStartSec(1.0);
    project->SetLoopEndSec(29 * 60.0);
    Kelvarin::DataTracksViewModel dataTracks(events);
    Kelvarin::Settings settings;
    settings.SoftStartSeconds = 5;
    settings.TurntableSoftStartDegPerSec = 20;
    DroppingDispatcher dispatcher;
    KelvarinTests::FakePlaybackPlayer player;
    CountingDevices devices;
    Kelvarin::Playback::PlaybackControl control({.Dispatcher = dispatcher,
                                                 .Player = player,
                                                 .DataTracks = dataTracks,
                                                 .Events = events,
                                                 .Devices = devices,
                                                 .AppSettings = settings,
                                                 .LoadAudioPeaks = {},
                                                 .Now = {}});
    control.SetCurrentProject(project.get());
    control.SetIsPlaying(true);
    const auto handler = control.StatusPacketHandler();

    std::int64_t packets = 0;
    const std::int64_t allocationsBefore = KelvarinBench::HeapAllocations();
    for (auto _ : state) {
        handler();
        ++packets;
    }
    const std::int64_t allocations = KelvarinBench::HeapAllocations() - allocationsBefore;
    state.counters["allocations_per_packet"] = static_cast<double>(allocations) / static_cast<double>(packets);
    state.counters["sends_per_packet"] = static_cast<double>(devices.Sent) / static_cast<double>(packets);
    state.counters["posts_per_packet"] = static_cast<double>(dispatcher.Posted) / static_cast<double>(packets);
    control.SetIsPlaying(false);
}
BENCHMARK(BM_StatusPacketHandler)->Unit(benchmark::kMicrosecond);

} // namespace
