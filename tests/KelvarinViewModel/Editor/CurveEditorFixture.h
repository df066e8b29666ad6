#pragma once
// A curve editor over an in-memory project, with fake services and a container that knows no
// names, and helpers that make Direct and ControlPoints tracks and open them in the editor.

#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"

#include "KelvarinViewModel/Services/FakeFilePickerService.h"
#include "KelvarinViewModel/Services/FakeNotificationService.h"
#include "Support/PropertyRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace KelvarinTests {

// Resolves nothing, as the container does for a name it does not know.
class EmptyContainer : public Kelvarin::Mvvm::IContainerProvider {
public:
    Kelvarin::Mvvm::ResolvedObject Resolve(std::type_index, const Name&) override
    {
        throw Quennick::CommonModule::InvalidOperationException("Nothing is registered.");
    }
};

class CurveEditorFixture : public testing::Test {
protected:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using EditModes = Caldrevo::Core::Script::EditModes;
    using Functions = Caldrevo::Core::Script::Functions;
    using TrackPtr = std::shared_ptr<Kelvarin::DataTrack>;

    // A Direct track with Y = index, added to the project.
    TrackPtr AddDirectTrack(std::size_t samples, Functions function = Functions::Pitch)
    {
        auto track = std::make_shared<Kelvarin::DataTrack>(aggregator);
        std::vector<RPoint> points(samples);
        for (std::size_t i = 0; i < samples; ++i) {
            points[i] = {static_cast<double>(i), static_cast<double>(i)};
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
    EmptyContainer container;
    Kelvarin::Project::ProjectViewModel project;
    Kelvarin::CurveEditorViewModel editor{aggregator, filePicker, notifications, container};
};

} // namespace KelvarinTests
