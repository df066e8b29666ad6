// The main window with a project whose reference video plays through real libmpv: where the
// picture stands after Space has stopped playback.

#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "KelvarinViewModel/Playback/PlaybackControl.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "Support/MpvClips.h"

namespace KelvarinTests {
namespace {

class MainWindowVideoTest : public MainWindowFixture {
protected:
    // A project of one four-second track with the three-second clip as its video, made current.
    ProjectPtr OpenWithVideo()
    {
        auto project = std::make_shared<Kelvarin::Project::ProjectViewModel>();
        auto track = std::make_shared<Kelvarin::DataTrack>(*aggregator);
        std::vector<Caldrevo::Core::Script::RPoint> points(400);
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i] = {static_cast<double>(i), 0};
        }
        track->LoadDirectPoints(std::move(points));
        project->DataTracks().Add(track);
        viewModel->ActivateProject(project, folder.Path(QStringLiteral("Video.KelvarinProject")), MpvClips::Get().WithSound());
        return project;
    }

    Kelvarin::Video::VideoViewModel& Video() const { return *viewModel->VideoViewModel(); }

    bool AwaitLoaded() const
    {
        return ProcessEventsUntil([this] { return Video().FileState() == Kelvarin::Video::FileState::Loaded; }, 10000);
    }
};

TEST_F(MainWindowVideoTest, SpaceStop_PutsThePictureAndTimecodeBackWherePlayStarted)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    OpenWithVideo();
    ASSERT_TRUE(AwaitLoaded());
    viewModel->PlaybackControl().SeekTo(1.5);
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::abs(Video().TimePosInDouble() - 1.5) < 0.05; }, 5000));
    QQuickItem* timecode = Item(QStringLiteral("TimecodeText"));
    ASSERT_NE(timecode, nullptr);
    const QString atStart = timecode->property("text").toString();

    // The main view's keys act while the focus is inside it.
    QQuickItem* keys = Item(QStringLiteral("MainViewGrid"));
    ASSERT_NE(keys, nullptr);
    keys->forceActiveFocus();
    QTest::keyClick(app.Window, Qt::Key_Space);
    ASSERT_TRUE(ProcessEventsUntil([&] { return viewModel->IsPlaying() && Video().TimePosInDouble() > 2.0; }, 5000));
    ASSERT_TRUE(keys->hasActiveFocus());
    QTest::keyClick(app.Window, Qt::Key_Space);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !viewModel->IsPlaying(); }, 2000));

    EXPECT_TRUE(ProcessEventsUntil([&] { return std::abs(Video().TimePosInDouble() - 1.5) < 0.05; }, 3000))
        << Video().TimePosInDouble();
    EXPECT_EQ(timecode->property("text").toString(), atStart);
    EXPECT_NEAR(viewModel->CurrentProjectVM()->DataTracks().At(0)->TimePosInSecond(), 1.5, 1e-9);
}

} // namespace
} // namespace KelvarinTests
