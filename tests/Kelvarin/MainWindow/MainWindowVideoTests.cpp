// The main window with a project whose reference video plays through real libmpv: where the
// picture stands after Space has stopped playback.

#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "KelvarinViewModel/Playback/PlaybackControl.h"
#include "KelvarinViewModel/Services/IProjectDataService.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "Support/MpvClips.h"
#include "Support/QtMessageCapture.h"

#include <QFileInfo>

namespace KelvarinTests {
namespace {

// Drives the real main window with a clip loaded and checks two behaviours: Space pressed during
// playback returns picture, timecode and track to where play began, and projects opened from the
// recent menu end up with their tracks on the application's thread. Seeks, loading and menus
// finish asynchronously, so the steps wait by running the event loop until a condition holds. One
// helper makes a project current directly; another writes it to disk so that it can be reached
// through the menu. Both tests wait for the video to be loaded before they seek or read the
// tracks.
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
        // The project file is only named here, not written. The clip is the third argument, where
        // OpenProjectWithFile passes std::nullopt.
        viewModel->ActivateProject(project, folder.Path(QStringLiteral("Video.KelvarinProject")), MpvClips::Get().WithSound());
        return project;
    }

    // The clip's project of three tracks, written as `path` the way the program saves it.
    void SaveThreeTracksWithVideo(const QString& path)
    {
        Kelvarin::Project::ProjectViewModel project;
        for (int track = 0; track < 3; ++track) {
            auto made = std::make_shared<Kelvarin::DataTrack>(*aggregator);
            std::vector<Caldrevo::Core::Script::RPoint> points(300);
            for (std::size_t i = 0; i < points.size(); ++i) {
                // The value is the track's number, so the three tracks are flat lines at 0, 1 and
                // 2.
                points[i] = {static_cast<double>(i), static_cast<double>(track)};
            }
            made->LoadDirectPoints(std::move(points));
            project.DataTracks().Add(made);
        }
        // The project is local and is never activated, so writing the file leaves the view model's
        // current project as it was.
        auto service = app.Application.Container().Resolve<Kelvarin::Services::IProjectDataService>();
        service->SaveProject(service->BuildStorage(project, MpvClips::Get().WithSound()), path, false);
    }

    // Clicks File, then Open Recent, then the file's entry, as a user does.
    void ClickRecentProject(const QString& path)
    {
        // The menu and its title in the bar are separate objects: the title is what gets clicked,
        // the menu is what tells whether it has opened.
        QObject* file = Menus().value(0);
        QQuickItem* fileTitle = nullptr;
        QMetaObject::invokeMethod(Item(QStringLiteral("MainMenu")), "itemAt", Q_RETURN_ARG(QQuickItem*, fileTitle),
                                  Q_ARG(int, 0));
        ASSERT_NE(fileTitle, nullptr);
        QTest::mouseClick(app.Window, Qt::LeftButton, {},
                          fileTitle->mapToScene(QPointF(fileTitle->width() / 2, fileTitle->height() / 2)).toPoint());
        ASSERT_TRUE(ProcessEventsUntil([&] { return file->property("opened").toBool(); }));
        // Open Recent is found by position, the third item of File, so an item inserted above it
        // means changing this index.
        QQuickItem* recentItem = ItemsOf(file).value(2);
        QObject* recent = SubMenuOf(recentItem);
        ASSERT_NE(recent, nullptr);
        QTest::mouseClick(app.Window, Qt::LeftButton, {},
                          recentItem->mapToScene(QPointF(20, recentItem->height() / 2)).toPoint());
        ASSERT_TRUE(ProcessEventsUntil([&] { return recent->property("opened").toBool(); }));
        QQuickItem* entry = nullptr;
        for (QQuickItem* item : ItemsOf(recent)) {
            // Only the start of the caption has to match, so anything shown after the file name
            // does not matter.
            if (item->property("text").toString().startsWith(QFileInfo(path).fileName())) {
                entry = item;
            }
        }
        ASSERT_NE(entry, nullptr) << path.toStdString();
        // Clicked where it is drawn once the submenu has been placed beside its menu.
        const auto entryCentre = [&] { return entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)); };
        // The centre is worked out anew at each poll, because the entry moves while the submenu is
        // being placed.
        ASSERT_TRUE(ProcessEventsUntil(
            [&] { return entry->isVisible() && entryCentre().x() > recentItem->mapToScene(QPointF(recentItem->width(), 0)).x(); }));
        QTest::mouseMove(app.Window, entryCentre().toPoint());
        QTest::qWait(50);
        QTest::mouseClick(app.Window, Qt::LeftButton, {}, entryCentre().toPoint());
        // A popup stays visible until its closing transition has ended, so the next opening starts
        // from a closed menu.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !file->property("visible").toBool(); })) << path.toStdString();
    }

    Kelvarin::Video::VideoViewModel& Video() const { return *viewModel->VideoViewModel(); }

    bool AwaitLoaded() const
    {
        return ProcessEventsUntil([this] { return Video().FileState() == Kelvarin::Video::FileState::Loaded; });
    }
};

TEST_F(MainWindowVideoTest, SpaceStop_PutsThePictureAndTimecodeBackWherePlayStarted)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    OpenWithVideo();
    ASSERT_TRUE(AwaitLoaded());
    viewModel->PlaybackControl().SeekTo(1.5);
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::abs(Video().TimePosInDouble() - 1.5) < 0.05; }));
    QQuickItem* timecode = Item(QStringLiteral("TimecodeText"));
    ASSERT_NE(timecode, nullptr);
    const QString atStart = timecode->property("text").toString();

    // The main view's keys act while the focus is inside it.
    QQuickItem* keys = Item(QStringLiteral("MainViewGrid"));
    ASSERT_NE(keys, nullptr);
    keys->forceActiveFocus();
    QTest::keyClick(app.Window, Qt::Key_Space);
    // Passing 2.0 puts playback half a second beyond the start, so a later reading near 1.5 can
    // only come from going back.
    ASSERT_TRUE(ProcessEventsUntil([&] { return viewModel->IsPlaying() && Video().TimePosInDouble() > 2.0; }));
    ASSERT_TRUE(keys->hasActiveFocus());
    QTest::keyClick(app.Window, Qt::Key_Space);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !viewModel->IsPlaying(); }));

    EXPECT_TRUE(ProcessEventsUntil([&] { return std::abs(Video().TimePosInDouble() - 1.5) < 0.05; }))
        << Video().TimePosInDouble();
    EXPECT_EQ(timecode->property("text").toString(), atStart);
    // The track must return to the requested time itself, hence 1e-9, while the player's reported
    // position is allowed 0.05 seconds either way.
    EXPECT_NEAR(viewModel->CurrentProjectVM()->DataTracks().At(0)->TimePosInSecond(), 1.5, 1e-9);
}

TEST_F(MainWindowVideoTest, OpeningAProjectWithAVideoFromTheRecentList_TwiceInARow_MovesNoObjectFromAnotherThread)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    const QStringList paths{folder.Path(QStringLiteral("Ride-1.KelvarinProject")),
                            folder.Path(QStringLiteral("Ride-2.KelvarinProject"))};
    for (const QString& path : paths) {
        SaveThreeTracksWithVideo(path);
        viewModel->AddRecentProject(path);
    }
    // Capture begins once both files are written and listed, so the check at the end covers the
    // two openings and not the preparation.
    const QtMessageCapture messages;

    for (int open = 0; open < 2; ++open) {
        // Holding the old project keeps its address from being reused, so a different pointer
        // really means a different project.
        const ProjectPtr before = viewModel->CurrentProjectVM();
        ClickRecentProject(paths[open]);
        ASSERT_TRUE(ProcessEventsUntil([&] { return viewModel->CurrentProjectVM() && viewModel->CurrentProjectVM() != before; }))
            << open << '\n'
            << LogText();
        ASSERT_TRUE(AwaitLoaded()) << open;
        const auto& tracks = viewModel->CurrentProjectVM()->DataTracks();
        ASSERT_EQ(tracks.Count(), 3) << open;
        for (qsizetype index = 0; index < tracks.Count(); ++index) {
            EXPECT_EQ(tracks.At(index)->thread(), QCoreApplication::instance()->thread()) << open << ' ' << index;
        }
    }
    // Qt warns with this function's name, and leaves the object where it is, when a thread tries
    // to move an object that belongs to another thread.
    EXPECT_EQ(messages.Containing(QStringLiteral("moveToThread")), "");
}

} // namespace
} // namespace KelvarinTests
