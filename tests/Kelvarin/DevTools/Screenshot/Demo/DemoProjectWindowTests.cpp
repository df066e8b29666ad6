// The demo project opened in the real main window the way the screenshot tool opens it (the
// file read, its video pointed at the one the build made, opened without a file path): no
// warning, every row shown, the video loaded and its picture in the video area; and the editor
// states that the manual's pictures show: Bezier handles on row 0, kinematic warnings on row 1.

#include "Kelvarin/MainWindow/MainWindowFixture.h"

#include "Kelvarin/CurveCoreBase.h"
#include "Kelvarin/DevTools/Screenshot/Demo/DemoProject.h"
#include "KelvarinViewModel/Json/ProjectStorage.h"
#include "KelvarinViewModel/Playback/PlaybackControl.h"
#include "KelvarinViewModel/Video/VideoViewModel.h"
#include "Quennick/CommonModule/JsonExt2.h"
#include "Support/MpvClips.h"

#include <QDir>

namespace KelvarinTests {
namespace {

using Kelvarin::DevTools::Screenshot::DemoProject;

class DemoProjectWindowTest : public MainWindowFixture {
protected:
    // Opens the demo as the screenshot tool does, in a window of the tool's size.
    void OpenDemo(const QString& video)
    {
        auto storage = Quennick::CommonModule::JsonExt2::FromJsonFile<Kelvarin::Json::ProjectStorage>(
            QDir(QStringLiteral(KELVARIN_DEMO_FOLDER)).filePath(DemoProject::FileName));
        storage.VideoFileName = video;
        app.Window->resize(1600, 900);
        viewModel->OpenProject(storage, std::nullopt);
    }

    // The editor's canvas once the editor shows row `row`.
    Kelvarin::CurveCoreBase* OpenEditor(int row)
    {
        viewModel->EnterEditor(row);
        Kelvarin::CurveCoreBase* canvas = nullptr;
        ProcessEventsUntil([&] {
            canvas = qobject_cast<Kelvarin::CurveCoreBase*>(Item(QStringLiteral("CurveCore448")));
            return canvas && canvas->isVisible() && canvas->width() > 0;
        });
        QTest::qWait(500);
        return canvas;
    }

    void TearDown() override
    {
        viewModel->ClosePopupOut();
        viewModel->SetIsKinematicLimitCheckEnabled(false);
        MainWindowFixture::TearDown();
    }
};

int CountItems(QQuickItem* root, const QString& name)
{
    int count = 0;
    for (QQuickItem* child : root->childItems()) {
        count += (child->objectName() == name && child->isVisible() ? 1 : 0) + CountItems(child, name);
    }
    return count;
}

TEST_F(DemoProjectWindowTest, OpenedAsTheScreenshotToolOpensIt_ShowsRowsAndVideoWithoutWarnings)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    const QString video = QStringLiteral(KELVARIN_DEMO_VIDEO);
    ASSERT_TRUE(QFileInfo(video).isFile()) << "build the target kelvarin_demo_video";
    const std::size_t logged = log.Entries().size();

    OpenDemo(video);
    ASSERT_NE(viewModel->CurrentProjectVM(), nullptr);
    Kelvarin::Video::VideoViewModel& player = *viewModel->VideoViewModel();
    ASSERT_TRUE(ProcessEventsUntil([&] { return player.FileState() == Kelvarin::Video::FileState::Loaded; }));
    EXPECT_EQ(player.MediaUrl(), video);
    viewModel->PlaybackControl().SeekTo(6.0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::abs(player.TimePosInDouble() - 6.0) < 0.05; }));
    QTest::qWait(500);

    EXPECT_GE(CountItems(app.Window->contentItem(), QStringLiteral("TrackRow")), 3);
    const auto entries = log.Entries();
    for (std::size_t i = logged; i < entries.size(); ++i) {
        EXPECT_LT(entries[i].Level, spdlog::level::warn) << entries[i].Message;
    }

    QQuickItem* videoArea = Item(QStringLiteral("VideoRegion"));
    ASSERT_NE(videoArea, nullptr);
    const QImage window = Grab(*app.Window, QStringLiteral("demo-project"));
    const QRect area = videoArea->mapRectToScene(QRectF(0, 0, videoArea->width(), videoArea->height())).toRect();
    EXPECT_GT(InkPixels(window.copy(area)), area.width() * area.height() / 4) << "the video area is blank";
}

TEST_F(DemoProjectWindowTest, Row0InTheEditor_ControlPointTwoSelected_ShowsItsBezierHandles)
{
    OpenDemo(QString());
    Kelvarin::CurveCoreBase* canvas = OpenEditor(0);
    ASSERT_NE(canvas, nullptr);

    canvas->SelectControlPointAt(2);
    QCoreApplication::processEvents();
    ASSERT_NE(canvas->InHandleThumb(), nullptr);
    ASSERT_NE(canvas->OutHandleThumb(), nullptr);
    EXPECT_TRUE(canvas->InHandleThumb()->isVisible());
    EXPECT_TRUE(canvas->OutHandleThumb()->isVisible());
    Grab(*app.Window, QStringLiteral("demo-bezier-handles"));
}

TEST_F(DemoProjectWindowTest, Row1InTheEditorWithTheKinematicCheck_HasWarningsAtTheJoltOnly)
{
    OpenDemo(QString());
    viewModel->SetIsKinematicLimitCheckEnabled(true);
    ASSERT_NE(OpenEditor(DemoProject::LimitBreakingRow), nullptr);
    const auto& track = *viewModel->CurrentProjectVM()->DataTracks()[DemoProject::LimitBreakingRow];
    ASSERT_TRUE(ProcessEventsUntil([&] { return track.WarningRanges() && !track.WarningRanges()->empty(); }));
    for (const auto& range : *track.WarningRanges()) {
        EXPECT_GE(range.StartIndex, DemoProject::JoltFirst - 5);
        EXPECT_LE(range.EndIndex, DemoProject::JoltLast + 30);
    }
    Grab(*app.Window, QStringLiteral("demo-kinematic-warning"));
}

} // namespace
} // namespace KelvarinTests
