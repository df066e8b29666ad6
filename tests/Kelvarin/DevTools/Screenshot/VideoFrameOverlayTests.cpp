/*
 * Shows a still frame over the video area of the real main window and checks that it goes away
 * again. Show() runs the asynchronous request while events are processed, then the tests look at
 * the overlay object, the two named items in the window and the frame file on disk. Without a
 * video the result is an empty overlay and a warning, not a null pointer. Disposing hides the
 * panel, clears the picture and deletes the file.
 */
#include "Kelvarin/DevTools/Screenshot/VideoFrameOverlay.h"

#include "Kelvarin/StartedApp.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/WindowGrab.h"
#include "ScreenshotKit/VisualTreeSearch.h"
#include "Support/LogCapture.h"
#include "Support/MpvClips.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSGRendererInterface>
#include <QTest>
#include <QUrl>

#include <memory>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using KelvarinTests::ProcessEventsUntil;

class VideoFrameOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(app.Window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Window));
        viewModel = app.Application.Container().Resolve<MainViewModel>();
        // Both items belong to the window and are found by object name; the plain pointers stay
        // usable because the application outlives each test body.
        panel = Quennick::ScreenshotKit::VisualTreeSearch::FindDescendant<QQuickItem>(
            app.Window->contentItem(), QStringLiteral("VideoFrameOverlay"));
        image = Quennick::ScreenshotKit::VisualTreeSearch::FindDescendant<QQuickItem>(
            app.Window->contentItem(), QStringLiteral("VideoFrameImage"));
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(image, nullptr);
    }

    // Returns null when the wait runs out, since asking an unfinished future for its result would
    // block this thread. Callers therefore check the pointer before using it.
    std::shared_ptr<VideoFrameOverlay> Show(double seconds)
    {
        QFuture<std::shared_ptr<VideoFrameOverlay>> shown =
            VideoFrameOverlay::ShowAsync(*viewModel, *app.Window, seconds);
        EXPECT_TRUE(ProcessEventsUntil([&] { return shown.isFinished(); }));
        return shown.isFinished() ? shown.result() : nullptr;
    }

    KelvarinTests::StartedApp app;
    std::shared_ptr<MainViewModel> viewModel;
    QQuickItem* panel = nullptr;
    QQuickItem* image = nullptr;
};

TEST_F(VideoFrameOverlayTest, WithoutVideo_OneWarningAndTheEmptyOverlay)
{
    // Begins after the application has started, so start-up messages do not count towards the
    // single expected entry.
    const KelvarinTests::LogCapture capture;

    const std::shared_ptr<VideoFrameOverlay> overlay = Show(6.0);

    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsEmpty());
    EXPECT_FALSE(panel->isVisible());
    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].Level, spdlog::level::warn);
    EXPECT_EQ(entries[0].Message, "[Screenshot] 没有视频覆盖层或没有加载视频(MediaUrl=), 视频区将是黑的");
    // An empty overlay can be disposed of as well, and this is complete at once.
    EXPECT_TRUE(overlay->DisposeAsync().isFinished());
    EXPECT_FALSE(panel->isVisible());
}

// Follows one overlay from showing to removal. The second removal must finish like the first and
// leave the same state.
TEST_F(VideoFrameOverlayTest, WithVideo_StillShownOverTheVideoAreaAndRemovedTwiceHarmlessly)
{
    KELVARIN_SKIP_LIBMPV_UNDER_TSAN();
    // The player draws only into an OpenGL scene graph; ctest runs GUI tests on xcb for that.
    if (app.Window->rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) {
        GTEST_SKIP() << "the video surface needs an OpenGL scene graph";
    }
    viewModel->VideoViewModel()->SetMediaUrl(KelvarinTests::MpvClips::Get().VideoOnly());

    const std::shared_ptr<VideoFrameOverlay> overlay = Show(1.0);

    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(overlay->IsEmpty());
    // Kept as a copy so the file can still be looked for after the overlay has let go of it.
    const QString frameFile = overlay->FrameFile();
    EXPECT_TRUE(frameFile.contains(QStringLiteral("pose-screenshot-frame-"))) << frameFile.toStdString();
    EXPECT_TRUE(QFile::exists(frameFile));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(image->property("source").toUrl(), QUrl::fromLocalFile(frameFile));

    // The test pattern, not the empty video area's background, in the middle of the region.
    const QColor background = panel->property("color").value<QColor>();
    // Scene coordinates are logical while the grabbed image is in device pixels, hence the factor
    // below: at a ratio of 2 the point 400, 300 is read at 800, 600.
    const QPointF centre = panel->mapToScene(QPointF(panel->width() / 2, panel->height() / 2));
    const auto showsFrame = [&] {
        const QImage grab = app.Window->grabWindow();
        return grab.pixelColor((centre * grab.devicePixelRatio()).toPoint()) != background;
    };
    // Repeated until it holds, because setting the source does not mean that the picture has
    // already been drawn.
    EXPECT_TRUE(ProcessEventsUntil(showsFrame));

    EXPECT_TRUE(overlay->DisposeAsync().isFinished());
    EXPECT_TRUE(overlay->DisposeAsync().isFinished());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(image->property("source").toUrl().isEmpty());
    EXPECT_FALSE(QFile::exists(frameFile));
}

} // namespace
} // namespace Kelvarin::DevTools::Screenshot
