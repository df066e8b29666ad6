/*
 * Gives each test a fresh DataTrack wired to an EventAggregator and records its notifications in
 * one ordered list. Since signals and aggregator events append to the same log, a test can compare
 * the order between the two kinds as well as within each. A test usually prepares the track,
 * clears the log, acts and then compares. The project history stays unconnected until JoinProject
 * is called, so tests of the track's own undo steps can leave it out.
 */
#pragma once
// A track with its aggregator and a project history, and a log of everything the track
// raises: property names as they are, its own events as "!Event" and the aggregator's events
// as "@Event".

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Undo/UndoHistory.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

#include <vector>

namespace Kelvarin {

class DataTrackFixture : public testing::Test {
protected:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using Functions = Caldrevo::Core::Script::Functions;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using ControlPoint = Interpolation::BezierControlPoint;
    using ControlPointList = Interpolation::ControlPointList;

    // Runs after the members below are built, so track, aggregator and log already exist when the
    // handlers are connected.
    DataTrackFixture() { Watch(track); }

    void Watch(DataTrack& watched)
    {
        QObject::connect(&watched, &DataTrack::PropertyChanged, [this](const QString& name) { log.append(name); });
        QObject::connect(&watched, &DataTrack::DataChanged, [this] { log.append("!DataChanged"); });
        QObject::connect(&watched, &DataTrack::DataLengthChanged, [this] { log.append("!DataLengthChanged"); });
        QObject::connect(&watched, &DataTrack::ControlPointsCleared, [this] { log.append("!ControlPointsCleared"); });
        QObject::connect(&watched, &DataTrack::PointsLoaded, [this] { log.append("!PointsLoaded"); });
        QObject::connect(&watched, &DataTrack::ControlPointAdded, [this] { log.append("!ControlPointAdded"); });
        QObject::connect(&watched, &DataTrack::ControlPointRemoved, [this] { log.append("!ControlPointRemoved"); });
        QObject::connect(&watched, &DataTrack::OnUndone, [this] { log.append("!OnUndone"); });
        QObject::connect(&watched, &DataTrack::OnRedone, [this] { log.append("!OnRedone"); });
        // The handlers ignore the DataTrack they receive, so an "@" entry does not say which track
        // raised it; a second track built on this aggregator is logged here too.
        aggregator.GetEvent<OnDataChanged>().Subscribe(&subscriber, [this](DataTrack*) { log.append("@OnDataChanged"); });
        aggregator.GetEvent<OnControlPointAdded>().Subscribe(&subscriber, [this](DataTrack*) { log.append("@OnControlPointAdded"); });
        aggregator.GetEvent<OnControlPointRemoved>().Subscribe(&subscriber, [this](DataTrack*) { log.append("@OnControlPointRemoved"); });
        aggregator.GetEvent<OnControlPointsCleared>().Subscribe(&subscriber, [this](DataTrack*) { log.append("@OnControlPointsCleared"); });
    }

    // Samples 0 .. count − 1 with Y = f(index).
    template <typename F>
    static std::vector<RPoint> Samples(std::size_t count, F f)
    {
        std::vector<RPoint> samples(count);
        for (std::size_t i = 0; i < count; ++i) {
            // X equals the index: Samples(3, x + 1) gives {0, 1}, {1, 2}, {2, 3}.
            samples[i] = {static_cast<double>(i), f(static_cast<double>(i))};
        }
        return samples;
    }

    std::vector<double> Ys() const
    {
        std::vector<double> ys;
        for (const RPoint& p : track.Points()) {
            ys.push_back(p.Y);
        }
        return ys;
    }

    std::vector<RPoint> Positions() const
    {
        std::vector<RPoint> positions;
        for (const auto& point : track.ControlPoints()) {
            positions.push_back(point->Position());
        }
        return positions;
    }

    void JoinProject() { track.SetParentProject(nullptr, &history); }

    // Declared before the track because the track's constructor takes it; members are destroyed in
    // reverse order, so aggregator and history also outlive the track.
    Mvvm::EventAggregator aggregator;
    QObject subscriber;
    Undo::UndoHistory history;
    DataTrack track{aggregator};
    QStringList log;
};

} // namespace Kelvarin
