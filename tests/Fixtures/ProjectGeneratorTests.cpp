/*
 * Checks the generator's promises: the track layout, repeatable output, and rejection of bad
 * arguments. Each test builds whole projects and reads them back through the view model, so it
 * covers the loading of tracks as well as the random signals. The expected lengths follow from
 * 6000 samples per minute.
 */
#include "Fixtures/ProjectGenerator.h"
#include "KelvarinViewModel/DataTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace KelvarinTests {
namespace {

using Caldrevo::Core::Script::EditModes;
using Caldrevo::Core::Script::Functions;
using Kelvarin::Interpolation::HandleModes;

TEST(ProjectGeneratorTest, ThirteenTracks_HaveTheLayoutTheBenchmarksRelyOn)
{
    const GeneratedProject generated = MakeProject(13, 2, 7);
    const auto& tracks = generated.Project->DataTracks();

    ASSERT_EQ(tracks.Count(), 13);
    // Modes are collected over all tracks: the turntable supplies Aligned, Sway stays Auto, and
    // Free can come only from the Yaw track.
    std::set<HandleModes> modes;
    for (const auto& track : tracks) {
        EXPECT_EQ(track->DataLength(), 12'000) << track->DataName().toStdString();
        for (const auto& point : track->ControlPoints()) {
            modes.insert(point->HandleMode());
        }
        if (track->IsExternalIOTrack()) {
            EXPECT_TRUE(std::all_of(track->Points().begin(), track->Points().end(),
                                    [](const auto& sample) { return sample.Y == 0 || sample.Y == 1; }));
        }
    }
    EXPECT_EQ(modes, (std::set<HandleModes>{HandleModes::Auto, HandleModes::Aligned, HandleModes::Free}));
    EXPECT_EQ(tracks[0]->EditMode(), EditModes::Direct);
    EXPECT_EQ(tracks[2]->EditMode(), EditModes::ControlPoints);
    EXPECT_EQ(tracks[7]->Function(), Functions::ExternalIOY1);
    EXPECT_FALSE(tracks[3]->RefPoints().empty());
    EXPECT_EQ(tracks[0]->OverlayTracks().size(), 1);
    // The first mark lies at sample 3000 at the latest, well inside the 12,000 samples, so one is
    // certain.
    EXPECT_GE(generated.Project->Marks().Count(), 1);
    EXPECT_EQ(generated.Project->PointsCount(), 12'000);
    EXPECT_FALSE(generated.Project->AnyChange());
    EXPECT_FALSE(generated.Project->UndoHistory().CanUndo());
}

TEST(ProjectGeneratorTest, SameSeed_GivesTheSameTrackWhateverTheTrackCount)
{
    const GeneratedProject six = MakeProject(6, 1, 3);
    const GeneratedProject eight = MakeProject(8, 1, 3);
    const GeneratedProject otherSeed = MakeProject(6, 1, 4);

    EXPECT_EQ(six.Project->DataTracks()[0]->Points(), eight.Project->DataTracks()[0]->Points());
    // Track 5 is the last of six but not of eight, so a generator shared between tracks or seeded
    // by the track count would show here.
    EXPECT_EQ(six.Project->DataTracks()[5]->Points(), eight.Project->DataTracks()[5]->Points());
    EXPECT_NE(six.Project->DataTracks()[0]->Points(), otherSeed.Project->DataTracks()[0]->Points());
}

TEST(ProjectGeneratorTest, OutOfRangeArguments_Throw)
{
    EXPECT_THROW(MakeProject(0, 1, 1), std::invalid_argument);
    EXPECT_THROW(MakeProject(14, 1, 1), std::invalid_argument);
    EXPECT_THROW(MakeProject(6, 0, 1), std::invalid_argument);
    // 1441 minutes are 8,646,000 samples, one minute more than a day's 8,640,000. The counts 0 and
    // 14 lie just outside 1 to 13.
    EXPECT_THROW(MakeProject(6, 1441, 1), std::invalid_argument);
}

} // namespace
} // namespace KelvarinTests
