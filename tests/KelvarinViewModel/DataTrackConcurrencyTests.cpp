#include "DataTrackFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace Kelvarin {
namespace {

// A second thread reads frames and control points the way playback and the analysis do,
// under the track's lock, while this (UI) thread edits the track in every way that replaces,
// resizes or rewrites its lists. Run under ThreadSanitizer, any unguarded access is reported.
TEST_F(DataTrackFixture, ReaderOnAnotherThread_SeesConsistentListsWhileTheUIThreadEdits)
{
    std::vector<RPoint> points;
    for (int i = 0; i <= 40; ++i) {
        points.push_back({i * 25.0, 10 * std::sin(i * 0.5)});
    }
    track.LoadControlPoints(points);

    std::atomic<bool> stop = false;
    std::atomic<long> reads = 0;
    std::atomic<long> inconsistencies = 0;
    std::jthread reader([&] {
        double sink = 0;
        while (!stop.load()) {
            const std::lock_guard lock(track.SyncRoot());
            const auto& samples = track.Points();
            for (std::size_t i = 0; i < samples.size(); i += 7) {
                if (samples[i].X != static_cast<double>(i)) {
                    ++inconsistencies;
                }
                sink += samples[i].Y;
            }
            const double frame = 500;
            for (const auto& point : track.ControlPoints()) {
                if (point->X() < frame) {
                    sink += point->Y();
                }
            }
            sink += track.InvertY() ? -1 : 1;
            sink += track.Maximum() + static_cast<int>(track.EditMode()) + static_cast<int>(track.Function());
            ++reads;
        }
        EXPECT_TRUE(std::isfinite(sink) || std::isnan(sink));
    });

    while (reads.load() == 0) {
        std::this_thread::yield();
    }
    for (int round = 0; round < 30 && !HasFailure(); ++round) {
        if (track.ControlPoints().size() < 6) {
            track.LoadControlPoints(points);
        }
        auto added = std::make_shared<ControlPoint>(round % 20 * 50 + 12.5, round % 5);
        track.TryAddControlPoint(added, false, true, true);
        track.TryMoveControlPoints(std::vector{track.ControlPoints()[3], track.ControlPoints()[4]}, 3, 0.5);
        track.Interpolation();
        track.ControlPoints()[2]->SetY(round * 0.1);
        track.TryRemoveControlPoint(added, false, true, true);
        track.SetInvertY(round % 2 == 0);
        track.SetMaximum(20 + round % 3);
        track.AdjustPointsToCount(1001 + round % 2 * 200);
        track.LoadPointsByControlPoints();
        track.Undo();
        track.Redo();
        track.SetEditMode(EditModes::Direct);
        {
            auto edit = track.EditPoints();
            for (auto& sample : edit.Values()) {
                sample.Y *= 0.5;
            }
        }
        track.AdjustPointsToCount(900);
        track.Undo();
        track.SwitchToControlPoints(points);
        track.SetFunction(round % 2 ? Functions::Pitch : Functions::Roll);
    }
    stop = true;
    reader.join();

    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(inconsistencies.load(), 0);
}

} // namespace
} // namespace Kelvarin
