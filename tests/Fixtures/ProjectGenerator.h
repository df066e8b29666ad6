#pragma once
// Realistic projects of any length for round trips and benchmarks, made the same way for the
// same arguments. One track per position, in this order (a project of n tracks has the
// first n):
//   0 Pitch, 1 Roll       Direct: motion-like signals (slow swells, vibration, bumps)
//   2 Yaw                 ControlPoints with Aligned and Free Bezier handles
//   3 Sway                ControlPoints in Auto mode (Hermite), with reference points
//                         (every 50th sample of the curve it was simplified from)
//   4 Surge, 5 Heave      Direct, like 0 and 1
//   6 Turntable           ControlPoints with Aligned handles
//   7..10 ExternalIOY1-4  I/O step tracks: ControlPoints switching between 0 and 1
//   11, 12 Unset          Direct helper tracks, values with three decimals (as imported)
// Every track is minutes × 6000 samples long (100 per second). Track 1 is drawn over track 0
// and track 0 over track 1. Marks every 20 to 90 s, some titles in Chinese, colours in turn.
// Limits, platform geometry, author, notes and a reference video are filled in; the undo
// history is empty and AnyChange false, as after opening a file.
// 13 tracks of 30 minutes hold 2,340,000 samples.

#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <cstdint>
#include <memory>

namespace KelvarinTests {

constexpr int MaxGeneratedTracks = 13;

// tracks from 1 to MaxGeneratedTracks; minutes above 0 and at most 24 h. Throws
// std::invalid_argument otherwise. The tracks publish their events on `aggregator`, which
// must outlive them.
std::unique_ptr<Kelvarin::Project::ProjectViewModel> MakeProject(Kelvarin::Mvvm::EventAggregator& aggregator, int tracks,
                                                                 double minutes, std::uint32_t seed);

// The same with an aggregator of its own, destroyed after the project.
struct GeneratedProject {
    std::unique_ptr<Kelvarin::Mvvm::EventAggregator> Events;
    std::unique_ptr<Kelvarin::Project::ProjectViewModel> Project;
};
GeneratedProject MakeProject(int tracks, double minutes, std::uint32_t seed);

} // namespace KelvarinTests
