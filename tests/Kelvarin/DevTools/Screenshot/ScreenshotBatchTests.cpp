// The manual's capture jobs and a whole batch in the real main window: the question about
// unsaved changes, the window and language afterwards, and the pictures on disk.

#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"
#include "Kelvarin/DevTools/Screenshot/ScreenshotHost.h"

#include "Kelvarin/DevTools/Screenshot/ManualPictureNames.h"
#include "Kelvarin/Dialogs/DialogTestKit.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Settings.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "ScreenshotKit/CaptureComposer.h"
#include "Support/MpvClips.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>

#include <cmath>
#include <memory>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using Caldrevo::Core::Script::Functions;
using Caldrevo::Core::Script::RPoint;
using KelvarinTests::ManualPictureNames;
using KelvarinTests::ProcessEventsUntil;
using Quennick::ScreenshotKit::CaptureJob;

// Looks the text up in the language installed at the moment of the call, so a text needed for a
// later comparison must be stored before the language changes.
QString Localized(const char* key)
{
    return Services::LocalizationService::Instance().Get(QString::fromLatin1(key));
}

// Starts the whole application for each test and gives the tests a demo project to capture. The
// language lives in process-wide singletons, so both SetUp and TearDown put it back to English.
class ScreenshotBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        // Being exposed and being active are separate states that the window system reports later,
        // so each has its own wait; activation is requested only once the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
        SetUserLanguage(QStringLiteral("en"));
        app.Window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app.Window));
    }

    void TearDown() override
    {
        // Closes what a failed test may have left open. Each Escape gets up to a second to clear
        // the top layer, and the limit of four keeps a layer that ignores the key from hanging the
        // run.
        for (int attempt = 0; attempt < 4 && kit.TopLayer(); ++attempt) {
            kit.Key(Qt::Key_Escape);
            ProcessEventsUntil([this] { return kit.TopLayer() == nullptr; }, 1000);
        }
        // The cancelled batch leaves the project marked as changed; the mark is cleared here so it
        // does not outlast the test.
        if (viewModel->CurrentProjectVM()) {
            viewModel->CurrentProjectVM()->SetAnyChange(false);
        }
        SetUserLanguage(QStringLiteral("en"));
    }

    bool AwaitBox() const { return kit.AwaitBox(); }

    // Writes the stored setting as well as the installed texts, so the two agree when a batch
    // starts and when it has to return to the user's language.
    static void SetUserLanguage(const QString& language)
    {
        Settings::Default().Language = language;
        Services::LocalizationService::Instance().Initialize(language);
    }

    // Builds one row in either of the two point forms and adds it to the project. Both forms span
    // x from 0 to 799, so the rows cover the same stretch.
    std::shared_ptr<DataTrack> AddTrack(Project::ProjectViewModel& project, Functions function, bool controlPoints)
    {
        auto track = std::make_shared<DataTrack>(*aggregator);
        std::vector<RPoint> points;
        if (controlPoints) {
            points = {{0, 0}, {200, 8}, {400, -6}, {600, 4}, {799, 0}};
            track->LoadControlPoints(points);
        } else {
            for (int x = 0; x < 800; ++x) {
                // One point for each x: the sine stays between -5 and 5 and repeats about every
                // 251 units (2 * pi * 40), which gives a little over three waves across the 800
                // points.
                points.push_back({double(x), 5 * std::sin(x / 40.0)});
            }
            track->LoadDirectPoints(std::move(points));
        }
        track->SetFunction(function);
        project.DataTracks().Add(track);
        return track;
    }

    // A demo folder of the test's own: six rows (0 and 1 with control points, 5 direct), one
    // mark, a short video.
    QString WriteDemoFolder()
    {
        const QString demo = folder.Path(QStringLiteral("Demo"));
        QDir().mkpath(demo);
        auto project = std::make_shared<Project::ProjectViewModel>();
        AddTrack(*project, Functions::Pitch, true);
        AddTrack(*project, Functions::Roll, true);
        for (const Functions function : {Functions::Yaw, Functions::Sway, Functions::Surge, Functions::Heave}) {
            AddTrack(*project, function, false);
        }
        auto mark = std::make_shared<Mark>();
        mark->SetTitle(QStringLiteral("Jump"));
        mark->SetX(300);
        project->Marks().Add(mark);
        // SaveAsync receives only a path, so the new project has to be the active one before the
        // save begins.
        viewModel->ActivateProject(project, std::nullopt, std::nullopt);
        const QFuture<bool> saved = viewModel->SaveAsync(QDir(demo).filePath(QStringLiteral("demo.kelvarinproject")));
        EXPECT_TRUE(ProcessEventsUntil([&] { return saved.isFinished(); }));
        EXPECT_TRUE(saved.result());
        QFile::copy(KelvarinTests::MpvClips::Get().WithSound(), QDir(demo).filePath(QStringLiteral("demo.mp4")));
        return demo;
    }

    // Declared first because the members below are initialised from it; they are also destroyed
    // before it, in reverse order.
    KelvarinTests::StartedApp app;
    std::shared_ptr<MainViewModel> viewModel = app.Application.Container().Resolve<MainViewModel>();
    std::shared_ptr<Mvvm::EventAggregator> aggregator = app.Application.Container().Resolve<Mvvm::EventAggregator>();
    KelvarinTests::DialogTestKit kit{*app.Window, QString()};
    KelvarinTests::TempFolder folder;
};

// Builds the jobs without running them. The demo folder is named but not written, so this also
// shows that building the list does not depend on its files.
TEST_F(ScreenshotBatchTest, BuildJobs_TheManualsTwentySixInOrderWithTheirSettleTimes)
{
    const CaptureContext context{viewModel.get(), app.Window, folder.Path(QStringLiteral("Demo"))};

    const QList<CaptureJob> jobs = CaptureManifest::BuildJobs(context);

    // Fatal, since the loop reads the list of names at the index of each job.
    ASSERT_EQ(jobs.size(), ManualPictureNames.size());
    for (qsizetype index = 0; index < jobs.size(); ++index) {
        const CaptureJob& job = jobs[index];
        SCOPED_TRACE(job.FileName.toStdString());
        EXPECT_EQ(job.FileName, ManualPictureNames[index]);
        // Pictures of dialogs and imports settle for 500 ms and the rest for 400:
        // "mark-list-dialog" gets 500 by its ending, "mark-popup" gets 400. The two project
        // pictures are dialogs without that ending and are named one by one.
        EXPECT_EQ(job.SettleDelayMs, job.FileName.endsWith(u"-dialog") || job.FileName.startsWith(u"import-") ||
                                             job.FileName == u"new-project" || job.FileName == u"project-properties"
                                         ? 500
                                         : 400);
        EXPECT_FALSE(job.RequiresLiveDevice);
        EXPECT_FALSE(job.Mosaic);
        EXPECT_TRUE(job.Reach);
        // Only the first picture goes without a crop.
        EXPECT_EQ(bool(job.Crop), index != 0);
    }
    // Indexes 1 and 24 are "file-menu" and "tools-menu". Their crop is a fixed rectangle, so it
    // must come out the same for a null target as for the real content item.
    for (const qsizetype menu : {1, 24}) {
        for (QQuickItem* target : {static_cast<QQuickItem*>(nullptr), app.Window->contentItem()}) {
            EXPECT_EQ(jobs[menu].Crop(target), QRectF(0, 0, 520, 340)) << jobs[menu].FileName.toStdString();
        }
    }
}

// Escape at the question about unsaved changes has to end the batch before it touches anything:
// the project, its change mark, the window size and the disk are compared with their state before
// the run.
TEST_F(ScreenshotBatchTest, RunAsync_CancelledUnsavedQuestion_ChangesNothing)
{
    WriteDemoFolder();
    viewModel->CurrentProjectVM()->SetAnyChange(true);
    // Holds the project itself, so the later comparison tells the same object from a reloaded copy
    // with equal content.
    const auto before = viewModel->CurrentProjectVM();
    // Differs from the 1600 by 900 that a completed batch leaves behind, so an early resize would
    // be noticed.
    app.Window->resize(1200, 700);
    ASSERT_TRUE(ProcessEventsUntil([&] { return app.Window->height() == 700; }));
    bool foldersAsked = false;
    ScreenshotHost::Batch batch;
    // Records that it was called, which shows whether the question comes before the choice of
    // folders.
    batch.Folders = [&] {
        foldersAsked = true;
        return ScreenshotHost::BatchFolders{folder.Path(QStringLiteral("Demo")), folder.Path(QStringLiteral("Demo/demo.mp4")),
                                            folder.Path(QStringLiteral("Out"))};
    };

    const QFuture<void> run = ScreenshotHost::RunAsync(*viewModel, *app.Window, batch);
    // The run waits for an answer, so the box must be up before Escape is sent; the future
    // finishes only afterwards.
    ASSERT_TRUE(AwaitBox());
    EXPECT_EQ(kit.TopDialog()->Message(), Localized("LangRes_Msg_UnsavedOnOpen"));
    kit.Key(Qt::Key_Escape);
    ASSERT_TRUE(ProcessEventsUntil([&] { return run.isFinished(); }));

    EXPECT_FALSE(foldersAsked);
    EXPECT_EQ(viewModel->CurrentProjectVM(), before);
    EXPECT_TRUE(before->AnyChange());
    EXPECT_EQ(app.Window->size(), QSize(1200, 700));
    EXPECT_FALSE(QDir(folder.Path(QStringLiteral("Out"))).exists());
}

// Records each crop a job computes, in the order of the captures.
QList<CaptureJob> RecordingCrops(QList<CaptureJob> jobs, QMap<QString, QList<QRect>>& regions)
{
    for (CaptureJob& job : jobs) {
        // A job without a crop stays without one; wrapping it would turn the full picture into a
        // cropped one.
        if (!job.Crop) {
            continue;
        }
        // The old crop is copied into the wrapper before the assignment replaces it. The map is
        // held by reference, so it has to outlive the jobs.
        job.Crop = [crop = job.Crop, name = job.FileName, &regions](QQuickItem* target) {
            const std::optional<QRectF> rectangle = crop(target);
            const QSize pixels(int(target->width()), int(target->height()));
            // Stores the pixel region that the composer derives from the rectangle, because a
            // picture's size follows from that region. The rectangle is returned unchanged, so
            // recording has no effect on the capture.
            regions[name].append(Quennick::ScreenshotKit::CaptureComposer::CropRegion(rectangle, pixels));
            return rectangle;
        };
    }
    return jobs;
}

// Runs seven real captures in both languages and checks three things: the state the user gets
// back, the size of each file against the crop recorded for it, and that the two languages differ
// on disk.
TEST_F(ScreenshotBatchTest, RunAsync_FromAMaximisedWindow_PicturesMatchTheirCropsAndTheUserKeepsTheirLanguage)
{
    const QString demo = WriteDemoFolder();
    // Without a change mark the batch has no unsaved work to ask about and goes on without an
    // answer.
    viewModel->CurrentProjectVM()->SetAnyChange(false);
    SetUserLanguage(QStringLiteral("zh-CN"));
    // Stored before the run, because the batch installs English on its way and the user's Chinese
    // has to be back at the end.
    const QString chineseOk = Localized("LangRes_Dlg_Ok");
    app.Window->setWindowState(Qt::WindowMaximized);
    const QString output = folder.Path(QStringLiteral("UserManual"));
    // A picture of each kind of crop: none, the menu rectangle, a dialog, a control with
    // margins, the tall window of the track rows, a toolbar and a popup.
    const QStringList picked = {"main-window", "file-menu",          "new-project", "tracks-overview",
                                "track-anatomy", "curve-editor-toolbar", "mark-popup"};
    // Filled by the wrapped crops during the run, with the Chinese region at index 0 and the
    // English one at index 1 for each picture.
    QMap<QString, QList<QRect>> regions;
    ScreenshotHost::Batch batch;
    batch.Folders = [&] {
        return ScreenshotHost::BatchFolders{demo, QDir(demo).filePath(QStringLiteral("demo.mp4")), output};
    };
    batch.Jobs = [&](const CaptureContext& context) {
        QList<CaptureJob> jobs;
        // Filters the real job list instead of building its own, so the pictures keep the
        // manifest's order, settle times and preparation.
        for (const CaptureJob& job : CaptureManifest::BuildJobs(context)) {
            if (picked.contains(job.FileName)) {
                jobs.append(job);
            }
        }
        return RecordingCrops(jobs, regions);
    };

    const QFuture<void> run = ScreenshotHost::RunAsync(*viewModel, *app.Window, batch);
    // The title is the same Chinese text in either language, so it identifies the summary whatever
    // is installed. The long limit covers fourteen captures, which spend several seconds on settle
    // delays alone.
    ASSERT_TRUE(ProcessEventsUntil([&] { return kit.TopDialog() && kit.TopDialog()->Title() == u"说明书截图"; }, 90000));
    // Read while the box is open, since the click below dismisses it.
    const QString summary = kit.TopDialog()->Message();
    ASSERT_TRUE(AwaitBox());
    ASSERT_TRUE(kit.Click(kit.Buttons().value(0)));
    // The run is not over when the summary appears; it finishes after the box has been answered.
    ASSERT_TRUE(ProcessEventsUntil([&] { return run.isFinished(); }));

    // Seven pictures in two languages make 14.
    EXPECT_TRUE(summary.startsWith(QStringLiteral("成功 14 / 共 14\n"))) << summary.toStdString();
    // The window began maximised, yet it ends as a normal window at the capture size.
    EXPECT_EQ(app.Window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(app.Window->size(), QSize(1600, 900));
    EXPECT_EQ(Localized("LangRes_Dlg_Ok"), chineseOk);
    // The six demo rows are still loaded, but the project is no longer tied to a file.
    EXPECT_FALSE(viewModel->CurrentProjectFile().has_value());
    EXPECT_EQ(viewModel->CurrentProjectVM()->DataTracks().Count(), 6);

    // In the order in which the batch runs the languages, so the index also selects the matching
    // recorded region.
    const QStringList variants = {ScreenshotHost::ChineseVariantKey, ScreenshotHost::EnglishVariantKey};
    for (const QString& name : picked) {
        SCOPED_TRACE(name.toStdString());
        for (int variant = 0; variant < 2; ++variant) {
            const QImage picture(QDir(output).filePath(variants[variant] + u'/' + name + QStringLiteral(".png")));
            ASSERT_FALSE(picture.isNull()) << variants[variant].toStdString();
            // "main-window" has no recorded region and must fill the whole 1600 by 900 window. For
            // the others a missing region gives an empty rectangle, which no loaded picture can
            // match.
            const QSize expected =
                name == u"main-window" ? QSize(1600, 900) : regions.value(name).value(variant).size();
            EXPECT_EQ(picture.size(), expected) << variants[variant].toStdString();
        }
    }
    EXPECT_EQ(regions.value(QStringLiteral("file-menu")).value(0).size(), QSize(520, 340));
    // The dialog is cropped to its own box, well inside the window.
    const QRect dialog = regions.value(QStringLiteral("new-project")).value(0);
    // The lower bound rejects an empty or tiny crop, the upper one a picture of the full window.
    EXPECT_GT(dialog.width(), 200);
    EXPECT_LT(dialog.width(), 1600);
    const QImage chinese(QDir(output).filePath(QStringLiteral("UserManual-cn.assets/file-menu.png")));
    const QImage english(QDir(output).filePath(QStringLiteral("UserManual-en.assets/file-menu.png")));
    // Equal pictures would mean that the second pass did not show the other language.
    EXPECT_NE(chinese, english);
}

} // namespace
} // namespace Kelvarin::DevTools::Screenshot
