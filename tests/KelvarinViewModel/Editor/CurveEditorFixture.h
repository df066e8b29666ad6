#pragma once
// A curve editor over an in-memory project, with fake services and a container that knows the
// view names a test registers (none at first), and helpers that make Direct and ControlPoints tracks and open them in the editor.

#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "Support/FakeViewContainer.h"
#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <span>
#include <vector>

namespace KelvarinTests {

class CurveEditorFixture : public testing::Test {
protected:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using Functions = Caldrevo::Core::Script::Functions;
    using TrackPtr = std::shared_ptr<Kelvarin::DataTrack>;

    // A Direct track with Y = index, added to the project.
    TrackPtr AddDirectTrack(std::size_t samples, Functions function = Functions::Pitch)
    {
        std::vector<double> ys(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            ys[i] = static_cast<double>(i);
        }
        return AddTrackWith(ys, function);
    }

    // A Direct track with the given values, added to the project.
    TrackPtr AddTrackWith(const std::vector<double>& ys, Functions function = Functions::Pitch)
    {
        auto track = std::make_shared<Kelvarin::DataTrack>(aggregator);
        std::vector<RPoint> points(ys.size());
        for (std::size_t i = 0; i < ys.size(); ++i) {
            points[i] = {static_cast<double>(i), ys[i]};
        }
        track->LoadDirectPoints(std::move(points));
        track->SetFunction(function);
        project.DataTracks().Add(track);
        return track;
    }

    // A ControlPoints track through the given points, added to the project.
    TrackPtr AddControlPointTrack(std::span<const RPoint> controlPoints, Functions function = Functions::Roll)
    {
        auto track = std::make_shared<Kelvarin::DataTrack>(aggregator);
        track->LoadControlPoints(controlPoints);
        track->SetFunction(function);
        project.DataTracks().Add(track);
        return track;
    }

    // What an edit may change and one undo step must bring back.
    struct TrackState {
        std::vector<RPoint> Samples;
        std::vector<RPoint> ControlPoints;
        int Start = 0;
        int End = 0;
        int State = 0;
        EditModes Mode = EditModes::Direct;
        friend bool operator==(const TrackState&, const TrackState&) = default;
    };

    static TrackState StateOf(const Kelvarin::DataTrack& track)
    {
        TrackState state{track.Points(), {}, track.EditAreaStart(), track.EditAreaEnd(), track.EditAreaState(),
                         track.EditMode()};
        for (const auto& point : track.ControlPoints()) {
            state.ControlPoints.push_back(point->Position());
        }
        return state;
    }

    static std::vector<double> Ys(const Kelvarin::DataTrack& track)
    {
        std::vector<double> ys;
        for (const RPoint& p : track.Points()) {
            ys.push_back(p.Y);
        }
        return ys;
    }

    static std::vector<RPoint> ControlPositions(const Kelvarin::DataTrack& track)
    {
        return StateOf(track).ControlPoints;
    }

    std::size_t UndoSteps() const { return project.UndoHistory().UndoStack().size(); }

    // Runs an edit that must change the track in one undo step, which must bring back the
    // values and the selection.
    void ExpectOneUndoableStep(Kelvarin::DataTrack& track, const std::function<void()>& edit, const std::string& name)
    {
        const TrackState before = StateOf(track);
        const std::size_t steps = UndoSteps();
        edit();
        EXPECT_NE(StateOf(track), before) << name << ": nothing changed";
        EXPECT_EQ(UndoSteps(), steps + 1) << name;
        const TrackState after = StateOf(track);
        project.UndoHistory().Undo();
        EXPECT_EQ(StateOf(track), before) << name << ": undo";
        project.UndoHistory().Redo();
        EXPECT_EQ(StateOf(track), after) << name << ": redo";
    }

    // Runs an edit that must leave the track as it was and record nothing.
    void ExpectNoChange(Kelvarin::DataTrack& track, const std::function<void()>& edit, const std::string& name)
    {
        const TrackState before = StateOf(track);
        const std::size_t steps = UndoSteps();
        edit();
        EXPECT_EQ(StateOf(track), before) << name;
        EXPECT_EQ(UndoSteps(), steps) << name;
    }

    void Open(const TrackPtr& track, double scaleX = 1, double hScroll = 0)
    {
        editor.ApplyEditContext(track, &project, scaleX, hScroll);
    }

    static void Select(Kelvarin::DataTrack& track, int start, int end)
    {
        track.SetEditAreaStart(start);
        track.SetEditAreaEnd(end);
        track.SetEditAreaState(2);
    }

    Kelvarin::Mvvm::EventAggregator aggregator;
    FakeFilePickerService filePicker;
    FakeNotificationService notifications;
    FakeViewContainer container;
    Kelvarin::Project::ProjectViewModel project;
    Kelvarin::CurveEditorViewModel editor{aggregator, filePicker, notifications, container};
};

} // namespace KelvarinTests
