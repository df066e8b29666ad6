#pragma once
// Tracks for the script service's tests: made with one aggregator and joined to one project
// history, so that their snapshots are undo steps.

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/ScriptIOService.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kelvarin::Services {

class ScriptIOServiceFixture : public testing::Test {
protected:
    using Functions = Caldrevo::Core::Script::Functions;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using RPoint = Caldrevo::Core::Script::RPoint;
    using ControlPoint = Interpolation::BezierControlPoint;

    // A Direct track of the function with samples Y = f(index).
    std::shared_ptr<DataTrack> Direct(Functions function, std::size_t count,
                                      const std::function<double(double)>& f = [](double) { return 0.0; })
    {
        auto track = NewTrack(function);
        std::vector<RPoint> points(count);
        for (std::size_t i = 0; i < count; ++i) {
            points[i] = {static_cast<double>(i), f(static_cast<double>(i))};
        }
        track->LoadDirectPoints(std::move(points));
        return track;
    }

    // A control-point track of the function through the points, its samples up to the last X.
    std::shared_ptr<DataTrack> Curve(Functions function, const std::vector<RPoint>& points, double minimum = -20,
                                     double maximum = 20)
    {
        auto track = NewTrack(function);
        track->SetMinimum(minimum);
        track->SetMaximum(maximum);
        Interpolation::ControlPointList list;
        for (const RPoint& point : points) {
            list.push_back(std::make_shared<ControlPoint>(point.X, point.Y));
        }
        track->LoadControlPoints(std::move(list));
        return track;
    }

    // An I/O track of the length whose samples are all `value`, with limits 0 and 1.
    std::shared_ptr<DataTrack> IoTrack(Functions function, std::size_t count, double value = 0)
    {
        return Curve(function, {{0, value}, {static_cast<double>(count - 1), value}}, 0, 1);
    }

    std::shared_ptr<DataTrack> NewTrack(Functions function)
    {
        auto track = std::make_shared<DataTrack>(Aggregator);
        track->SetFunction(function);
        track->SetParentProject(nullptr, &History);
        Tracks.push_back(track);
        return track;
    }

    static std::vector<double> Ys(const DataTrack& track)
    {
        std::vector<double> ys;
        for (const RPoint& point : track.Points()) {
            ys.push_back(point.Y);
        }
        return ys;
    }

    static std::vector<RPoint> ControlPositions(const DataTrack& track)
    {
        std::vector<RPoint> positions;
        for (const auto& point : track.ControlPoints()) {
            positions.push_back(point->Position());
        }
        return positions;
    }

    Mvvm::EventAggregator Aggregator;
    Undo::UndoHistory History;
    std::vector<std::shared_ptr<DataTrack>> Tracks;
    ScriptIOService Service;
};

} // namespace Kelvarin::Services
