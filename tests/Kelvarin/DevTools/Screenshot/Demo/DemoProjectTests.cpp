// The committed demo project and clips, read with the program's own loaders: they hold what the
// manual's capture jobs show, and they are what DemoProject writes today.

#include "Kelvarin/DevTools/Screenshot/Demo/DemoProject.h"

#include "Caldrevo/Core/kinematic/StructureData.h"
#include "KelvarinViewModel/Clips/ClipLibrary.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Services/KinematicsAnalysis.h"
#include "KelvarinViewModel/Services/KinematicsPassInput.h"
#include "KelvarinViewModel/Services/ProjectDataService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using Kelvarin::DataTrack;
using Kelvarin::DevTools::Screenshot::DemoProject;
using Kelvarin::Interpolation::HandleModes;

const QDir DemoFolder(QStringLiteral(KELVARIN_DEMO_FOLDER));

// Opens the committed project through the real service. The member order matters: the track
// factory uses Events, File is made by Service, and Project refers into File. Destruction runs the
// other way, so the tracks go before the aggregator they were built with.
struct Opened {
    Kelvarin::Mvvm::EventAggregator Events;
    // The second callback returns DemoProject::SavedAt() and not the current time, as the byte
    // comparison in WrittenAgain needs output that does not vary between runs.
    Kelvarin::Services::ProjectDataService Service{[this] { return std::make_shared<DataTrack>(Events); },
                                                   [] { return DemoProject::SavedAt(); }};
    Kelvarin::Services::OpenedProject File = Service.OpenProject(DemoFolder.filePath(DemoProject::FileName));
    Kelvarin::Project::ProjectViewModel& Project = *File.Project;

    DataTrack& Row(int row) { return *Project.DataTracks()[row]; }
};

// A file that cannot be opened reads as an empty array, so a missing committed file shows up as a
// difference from the freshly written one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DemoProjectFile, Open_WithTheProgramsLoader_HasEveryRowTheCapturesUse)
{
    Opened opened;
    EXPECT_EQ(opened.File.SchemaVersion, Kelvarin::Json::ProjectStorage::CurrentSchemaVersion);
    EXPECT_EQ(opened.Project.ReferenceVideo(), DemoProject::VideoFileName);
    ASSERT_EQ(opened.Project.DataTracks().Count(), 9);

    // The position in this array is the row number, so the order of the tracks in the file is part
    // of what is checked. Every row has the same number of samples, and only DirectRow is not
    // edited by control points.
    const Functions expected[] = {Functions::Pitch,  Functions::Roll,      Functions::Yaw,
                                  Functions::Sway,   Functions::Surge,     Functions::Heave,
                                  Functions::Turntable, Functions::ExternalIOY1, Functions::ExternalIOY2};
    for (int row = 0; row < 9; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(opened.Row(row).Function(), expected[row]);
        EXPECT_EQ(opened.Row(row).Points().size(), std::size_t{DemoProject::SampleCount});
        EXPECT_EQ(opened.Row(row).EditMode(), row == DemoProject::DirectRow ? EditModes::Direct : EditModes::ControlPoints);
    }
}

TEST(DemoProjectFile, Row0_ControlPointTwo_HasBezierHandlesToShow)
{
    Opened opened;
    const auto& points = opened.Row(0).ControlPoints();
    ASSERT_GT(points.size(), 2U);
    EXPECT_EQ(points[2]->HandleMode(), HandleModes::Aligned);
    // A zero offset would put the handle on top of its control point, leaving nothing to see in
    // the picture.
    EXPECT_NE(points[2]->OutOffsetX(), 0);
    std::set<HandleModes> modes;
    for (const auto& point : points) {
        modes.insert(point->HandleMode());
    }
    // Comparing sets requires each of the three modes to occur at least once and no other mode to
    // occur at all.
    EXPECT_EQ(modes, (std::set{HandleModes::Auto, HandleModes::Aligned, HandleModes::Free}));
}

TEST(DemoProjectFile, KinematicCheck_WarnsOnlyAroundRow1sJolt)
{
    Opened opened;
    auto structure = std::make_shared<Caldrevo::Core::kinematic::StructureData>();
    const auto& project = opened.Project;
    // The geometry comes from the opened project itself, so changing its platform or actuator
    // sizes can move or remove the expected warnings.
    structure->Init(project.BaseLongSide(), project.BaseShortSide(), project.MotionLongSide(), project.MotionShortSide(),
                    project.ActuatorShortest(), project.ActuatorLongest(), Kelvarin::Services::KinematicsAnalysis::HingesRad);
    const auto lists = Kelvarin::Services::KinematicsAnalysis().Run(
        Kelvarin::Services::KinematicsPassInput::Take(project, std::move(structure)));
    ASSERT_TRUE(lists.has_value());
    ASSERT_EQ(lists->size(), 9U);

    const auto& row1 = *(*lists)[DemoProject::LimitBreakingRow];
    ASSERT_FALSE(row1.empty());
    // Warnings may begin up to 5 samples before the jolt and end up to 30 after it; a range
    // reaching further on either side fails.
    for (const auto& range : row1) {
        EXPECT_GE(range.StartIndex, DemoProject::JoltFirst - 5) << range.Message.toStdString();
        EXPECT_LE(range.EndIndex, DemoProject::JoltLast + 30) << range.Message.toStdString();
    }
    // Rows 6 to 8 are the turntable and the two external IO tracks, which must have an entry in
    // the result but no warnings in it.
    for (std::size_t row = 6; row < lists->size(); ++row) {
        EXPECT_TRUE((*lists)[row]->empty()) << "row " << row;
    }
}

TEST(DemoProjectFile, Marks_FourInTimeOrder_FirstWithinTheTracks)
{
    Opened opened;
    const auto& marks = opened.Project.Marks();
    ASSERT_EQ(marks.Count(), 4);
    // The comparison is strict, so two marks at the same position fail. Together with the bounds
    // on the first and last mark, this puts all four inside the tracks.
    for (int i = 1; i < marks.Count(); ++i) {
        EXPECT_LT(marks[i - 1]->X(), marks[i]->X());
    }
    EXPECT_GT(marks[0]->X(), 0);
    EXPECT_LT(marks[marks.Count() - 1]->X(), DemoProject::SampleCount);
}

TEST(DemoProjectFile, WrittenAgain_EqualsTheCommittedFileAndClips)
{
    Opened opened;
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Kelvarin::Mvvm::EventAggregator events;
    // The project is built afresh here; from the opened one only the service is used, so both
    // files pass through the same writing code.
    const auto project = DemoProject::Make(events);
    const QString written = QDir(folder.path()).filePath(DemoProject::FileName);
    opened.Service.SaveProject(opened.Service.BuildStorage(*project, project->ReferenceVideo()), written, true);

    EXPECT_EQ(ReadAll(written), ReadAll(DemoFolder.filePath(DemoProject::FileName)))
        << "the committed demo project is not what DemoProject makes: run kelvarin_write_demo_project "
        << DemoFolder.path().toStdString() << " and commit its output";

    const Kelvarin::Clips::ClipLibrary library(QDir(folder.path()).filePath(DemoProject::ClipFolderName));
    QDir().mkpath(library.Folder());
    // The clip is taken by reference because its SourcePath is read after Save and must then name
    // the file just written. The file name from that path also finds the committed counterpart, so
    // a changed naming scheme fails here too.
    for (Kelvarin::Clips::ClipStorage& clip : DemoProject::DemoClips()) {
        library.Save(clip);
        EXPECT_EQ(ReadAll(clip.SourcePath),
                  ReadAll(DemoFolder.filePath(DemoProject::ClipFolderName + u'/' + QFileInfo(clip.SourcePath).fileName())))
            << clip.Name.toStdString();
    }
}

TEST(DemoProjectFile, Clips_LoadFromTheDemoFolder_BumpThenShakeFromControlPoints)
{
    const auto clips = Kelvarin::Clips::ClipLibrary(DemoFolder.filePath(DemoProject::ClipFolderName)).Load();
    // The clips are checked by index, so the order in which Load returns them matters as well:
    // Bump first, then Shake.
    ASSERT_EQ(clips.size(), 2U);
    EXPECT_EQ(clips[0].Name, "Bump");
    EXPECT_EQ(clips[0].Span, 80);
    EXPECT_EQ(clips[0].Points.size(), 3U);
    EXPECT_EQ(clips[1].Name, "Shake");
    EXPECT_EQ(clips[1].Span, 60);
    EXPECT_EQ(clips[1].Points.size(), 4U);
    for (const auto& clip : clips) {
        EXPECT_EQ(clip.Mode, EditModes::ControlPoints) << clip.Name.toStdString();
    }
}

} // namespace
