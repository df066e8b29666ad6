#include "DataTrackFixture.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/Effects/LimitShaper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace Kelvarin {
namespace {

using KelvarinViewModel::CurrentPlatform;

// The UI thread's queue: actions posted from any thread, run when the UI thread drains it.
class UIQueue {
public:
    UIQueue()
    {
        CurrentPlatform::SetPostToUIThread([this](CurrentPlatform::Action action) {
            const std::lock_guard lock(m_mutex);
            m_actions.push_back(std::move(action));
        });
    }
    ~UIQueue() { CurrentPlatform::Reset(); }

    void Drain()
    {
        std::vector<CurrentPlatform::Action> actions;
        {
            const std::lock_guard lock(m_mutex);
            actions.swap(m_actions);
        }
        for (const auto& action : actions) {
            action();
        }
    }

private:
    std::mutex m_mutex;
    std::vector<CurrentPlatform::Action> m_actions;
};

// A second thread reads frames and control points the way playback and the analysis do,
// under the track's lock, while this (UI) thread edits the track in every way that replaces,
// resizes or rewrites its lists, limit shaping included. A third thread replaces the warning
// ranges as the analysis does; their notification is posted to this thread. Run under
// ThreadSanitizer, any unguarded access is reported.
TEST_F(DataTrackFixture, ReaderOnAnotherThread_SeesConsistentListsWhileTheUIThreadEdits)
{
    UIQueue uiQueue;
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

    const auto uiThread = std::this_thread::get_id();
    std::atomic<int> raisedHere = 0;
    std::atomic<int> raisedElsewhere = 0;
    QObject::connect(&track, &DataTrack::PropertyChanged, [&](const QString& name) {
        if (name == QLatin1String("WarningRanges")) {
            ++(std::this_thread::get_id() == uiThread ? raisedHere : raisedElsewhere);
        }
    });
    std::atomic<long> analyses = 0;
    std::jthread analysis([&] {
        while (!stop.load()) {
            std::vector<WarningRange> ranges{{"too fast", 0, static_cast<int>(analyses.load() % 50)}};
            track.SetWarningRanges(std::make_shared<const std::vector<WarningRange>>(std::move(ranges)));
            ++analyses;
            // Passes come seconds apart in the program; a short pause keeps the queue short.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    while (reads.load() == 0 || analyses.load() == 0) {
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
        Effects::LimitShaper::ShapeTrack(track, 5, 20);
        track.Undo();
        EXPECT_LE(track.WarningRanges()->front().EndIndex, 49);
        uiQueue.Drain();
    }
    stop = true;
    reader.join();
    analysis.join();
    uiQueue.Drain();

    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(inconsistencies.load(), 0);
    EXPECT_GT(raisedHere.load(), 0);
    EXPECT_EQ(raisedElsewhere.load(), 0);
}

} // namespace
} // namespace Kelvarin
