#pragma once
// Tracks for playback tests whose values say where they come from: sample i of a counting
// track holds base + i, so a sent value names its track and frame.

#include "Caldrevo/Core/Script/Functions.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <memory>
#include <vector>

namespace KelvarinTests {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::RPoint;

inline std::shared_ptr<Kelvarin::DataTrack> CountingTrack(Kelvarin::Mvvm::EventAggregator& events, int samples,
                                                          double base, Functions function = Functions::Unset)
{
    auto track = std::make_shared<Kelvarin::DataTrack>(events);
    std::vector<RPoint> points(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        points[static_cast<std::size_t>(i)] = {static_cast<double>(i), base + i};
    }
    track->LoadDirectPoints(std::move(points));
    track->SetFunction(function);
    return track;
}

// An I/O output track of the given control points.
inline std::shared_ptr<Kelvarin::DataTrack> IoTrack(Kelvarin::Mvvm::EventAggregator& events, int output,
                                                    const std::vector<RPoint>& controlPoints)
{
    auto track = std::make_shared<Kelvarin::DataTrack>(events);
    track->SetFunction(static_cast<Functions>(static_cast<int>(Functions::ExternalIOY1) + output));
    track->LoadControlPoints(controlPoints);
    return track;
}

// The six platform tracks: track j counts from (j + 1) × `step`. The default step lets a test
// read the frame and the axis from any pose value; strokes need values inside 0..100 %.
inline std::vector<std::shared_ptr<Kelvarin::DataTrack>> PlatformTracks(Kelvarin::Mvvm::EventAggregator& events,
                                                                         int samples, double step = 1000)
{
    static constexpr Functions Axes[] = {Functions::Pitch, Functions::Roll,  Functions::Yaw,
                                         Functions::Sway,  Functions::Surge, Functions::Heave};
    std::vector<std::shared_ptr<Kelvarin::DataTrack>> tracks;
    for (int j = 0; j < 6; ++j) {
        tracks.push_back(CountingTrack(events, samples, (j + 1) * step, Axes[j]));
    }
    return tracks;
}

inline void AddTracks(Kelvarin::Project::ProjectViewModel& project,
                      const std::vector<std::shared_ptr<Kelvarin::DataTrack>>& tracks)
{
    for (const auto& track : tracks) {
        project.DataTracks().Add(track);
    }
    project.RefreshPointsCount();
}

} // namespace KelvarinTests
