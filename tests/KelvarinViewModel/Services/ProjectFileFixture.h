/*
 * Gives the project service tests a common base in which time, events and files are under the
 * test's control. The service makes its tracks through the same helper as the tests do, so both
 * kinds share one event aggregator, and it reads the time from a member that a test can change.
 * Load and Text convert between projects and JSON in memory, while tests of real files use the
 * temporary folder.
 */
#pragma once
// A project data service on an injectable clock, a temporary folder for files, and small
// builders of tracks and documents.

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"
#include "KelvarinViewModel/Services/ProjectFileException.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvarin::Services {

class ProjectFileFixture : public testing::Test {
protected:
    using RPoint = Caldrevo::Core::Script::RPoint;
    using ControlPoint = Interpolation::BezierControlPoint;
    using ProjectPtr = std::unique_ptr<Project::ProjectViewModel>;

    // A fatal failure here keeps the test body from running, so no test works with a folder that
    // could not be made.
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }

    std::shared_ptr<DataTrack> NewTrack() { return std::make_shared<DataTrack>(events); }

    // The place in the list becomes X: {1.5, -2} gives the points (0, 1.5) and (1, -2). An empty
    // list gives a track without samples.
    std::shared_ptr<DataTrack> DirectTrack(const std::vector<double>& ys)
    {
        auto track = NewTrack();
        std::vector<RPoint> points;
        for (std::size_t i = 0; i < ys.size(); ++i) {
            points.push_back({static_cast<double>(i), ys[i]});
        }
        track->LoadDirectPoints(std::move(points));
        return track;
    }

    // Sets positions only, so the handles keep the mode and offsets of a new point.
    std::shared_ptr<DataTrack> ControlPointTrack(const std::vector<RPoint>& positions)
    {
        auto track = NewTrack();
        Interpolation::ControlPointList points;
        for (const RPoint& position : positions) {
            points.push_back(std::make_shared<ControlPoint>(position.X, position.Y));
        }
        track->LoadControlPoints(std::move(points));
        return track;
    }

    ProjectPtr Load(std::string_view json)
    {
        return service.LoadProject(Quennick::CommonModule::JsonExt2::FromJson<Json::ProjectStorage>(json));
    }

    // Passes the project's own video on, because BuildStorage takes the name as a separate
    // argument.
    std::string Text(const Project::ProjectViewModel& project, bool indented = true)
    {
        return Quennick::CommonModule::JsonExt2::ToJson(service.BuildStorage(project, project.ReferenceVideo()),
                                                         {.Indented = indented});
    }

    // Opening `path` must fail with an error naming the file and `problem`.
    void ExpectOpenFailsNaming(const QString& path, std::string_view problem)
    {
        // Only ProjectFileException is caught. Any other exception leaves the helper and fails the
        // test, so the type of the error is checked as well.
        try {
            service.OpenProject(path);
            ADD_FAILURE() << "the file was opened";
        } catch (const ProjectFileException& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
            EXPECT_NE(message.find(problem), std::string::npos) << message;
            EXPECT_EQ(error.FileName(), path);
        }
    }

    // Must stay above the service, like the aggregator: members are destroyed in reverse order, so
    // the two things its callbacks use outlive it. Expected documents contain this time as text.
    QDateTime now{QDate(2024, 6, 1), QTime(10, 0, 0), QTimeZone(8 * 3600)};
    Mvvm::EventAggregator events;
    ProjectDataService service{[this] { return NewTrack(); }, [this] { return now; }};
    KelvarinTests::TempFolder folder;
};

} // namespace Kelvarin::Services
