#pragma once
// A Direct track of a given number of samples, all 0, for tests that need tracks of a length.

#include "KelvarinViewModel/DataTrack.h"

#include <memory>
#include <vector>

namespace Kelvarin {

inline std::shared_ptr<DataTrack> FlatTrack(Mvvm::EventAggregator& aggregator, std::size_t samples)
{
    auto track = std::make_shared<DataTrack>(aggregator);
    std::vector<Caldrevo::Core::Script::RPoint> points(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        points[i] = {static_cast<double>(i), 0};
    }
    track->LoadDirectPoints(std::move(points));
    return track;
}

} // namespace Kelvarin
