/*
 * Runs SaveAsync on items of a CaptureScene and judges the result by the PNG left on disk: its
 * size, single pixels and resolution. Each test calls the fixture's Save, which waits for the
 * future to end, then passes that future to FailureMessage, where an empty text means success. The
 * file is loaded, or its absence checked, after that. GoogleTest builds a new fixture per test, so
 * no folder or scene is shared.
 */
#include "ScreenshotKit/ScreenshotCaptureService.h"

#include "ScreenshotKit/CaptureScene.h"

#include "Quennick/CommonModule/Exceptions.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTimer>

#include <stop_token>

namespace Quennick::ScreenshotKit {
namespace {

using ScreenshotKitTests::Await;
using ScreenshotKitTests::CaptureScene;
using ScreenshotKitTests::FailureMessage;

class ScreenshotCaptureServiceTest : public testing::Test {
protected:
    // Saves `target` into "shot.png" of the temporary folder and waits for the end.
    QFuture<void> Save(QQuickItem* target, std::optional<QList<Annotation>> annotations = {}, CropFunction crop = {},
                       MosaicFunction mosaic = {}, int settleDelayMs = 0, std::stop_token stop = {})
    {
        QFuture<void> saving = ScreenshotCaptureService::SaveAsync(target, Path(), settleDelayMs,
                                                                   std::move(annotations), crop, mosaic, stop);
        // EXPECT_TRUE because ASSERT_TRUE does not compile in a function that returns a value;
        // after a failed wait the test still gets the future.
        EXPECT_TRUE(Await(saving));
        return saving;
    }
    QString Path() const { return folder.Path(QStringLiteral("sub/dir/shot.png")); }
    // A missing file gives a null image of size 0x0, which a size check catches before pixels are
    // read.
    QImage Saved() const { return QImage(Path()).convertToFormat(QImage::Format_ARGB32); }

    KelvarinTests::TempFolder folder;
    CaptureScene scene;
};

TEST_F(ScreenshotCaptureServiceTest, PlainCapture_PngOfTheItemsSizeWithItsColours)
{
    const QFuture<void> saving = Save(scene.Item(QStringLiteral("Scene")));
    ASSERT_EQ(FailureMessage(saving), "");
    const QImage image = Saved();
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(110, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(150, 50), qRgb(0, 255, 0));
    // Saved at 96 dots per inch.
    EXPECT_NEAR(image.dotsPerMeterX(), 3780, 1);
}

TEST_F(ScreenshotCaptureServiceTest, FractionalWidth_RoundsUpToWholePixels)
{
    // A width between 100 and 101 has to give 101 pixels, so the partly covered last column is
    // kept.
    ASSERT_EQ(FailureMessage(Save(scene.Item(QStringLiteral("Odd")))), "");
    EXPECT_EQ(Saved().size(), QSize(101, 50));
}

TEST_F(ScreenshotCaptureServiceTest, CaptureErrors_FailWithTheirMessageAndWriteNothing)
{
    struct Case {
        const char* Name;
        QQuickItem* Target;
        CropFunction Crop;
        const char* Message;
    };
    const Case cases[] = {
        {"no size", scene.Item(QStringLiteral("Empty")), {},
         "Capture target has no measurable size (0x0); is it laid out and visible?"},
        {"crop outside", scene.Item(QStringLiteral("Scene")),
         [](QQuickItem*) { return std::optional<QRectF>(QRectF(300, 0, 50, 50)); },
         "Crop rectangle 300, 0, 50, 50 does not overlap the captured image (200x100)."},
        {"no target", nullptr, {}, "Capture target is absent: the job gave no element to render."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureMessage(Save(c.Target, {}, c.Crop)), c.Message) << c.Name;
        // The cases share one path, so a file written by one would fail the later ones too.
        EXPECT_FALSE(QFile::exists(Path())) << c.Name;
    }
}

TEST_F(ScreenshotCaptureServiceTest, CropMosaicAndCallout_InTheRealWindow)
{
    QQuickItem* marker = scene.Item(QStringLiteral("Marker"));
    // The callout sits on the marker's centre (150, 50), 40 left and 30 up after the crop.
    const QList<Annotation> callouts{{marker, 7, 0.5, 0.5, 0, 0}};
    // Both rectangles use the item's coordinates before the crop. They share the corner (40, 30),
    // so the 16x16 mosaic lands at (0, 0) of the saved image.
    const QFuture<void> saving =
        Save(scene.Item(QStringLiteral("Scene")), callouts,
             [](QQuickItem*) { return std::optional<QRectF>(QRectF(40, 30, 160, 70)); },
             [](QQuickItem*) { return QList<QRectF>{QRectF(40, 30, 16, 16)}; });
    ASSERT_EQ(FailureMessage(saving), "");
    const QImage image = Saved();
    ASSERT_EQ(image.size(), QSize(160, 70));
    // The fill, 92 % opaque over the green marker.
    const QColor fill = image.pixelColor(110, 20 + 11);
    // Sampled 11 pixels below the callout's centre, (150 - 40, 50 - 30) = (110, 20). The marker is
    // pure green, so strong red shows the fill.
    EXPECT_GT(fill.red(), 190);
    EXPECT_LT(fill.blue(), 60);
    EXPECT_EQ(image.pixelColor(110, 20 + 14), QColor(Qt::white));
    // Red under the mosaic stays red; outside the circle the blue is untouched.
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 60), qRgb(0, 0, 255));
}

TEST_F(ScreenshotCaptureServiceTest, MosaicInTheRealWindow_IsBlocky)
{
    QQuickItem* ramp = scene.Item(QStringLiteral("Ramp"));
    ASSERT_EQ(FailureMessage(Save(ramp, {}, {}, [](QQuickItem* target) {
                  return QList<QRectF>{QRectF(0, 0, target->width(), target->height())};
              })),
              "");
    const QImage image = Saved();
    ASSERT_EQ(image.size(), QSize(80, 40));
    for (int x = 0; x < 80; ++x) {
        // Compares with the top left pixel of the 8x8 block: x = 13 gives 13 / 8 * 8 = 8, and row
        // 20 lies in the block starting at row 16.
        ASSERT_EQ(image.pixel(x, 20), image.pixel(x / 8 * 8, 16)) << x;
    }
    // Without this, an image of one flat colour would pass the loop.
    EXPECT_NE(image.pixel(0, 0), image.pixel(79, 0));
}

TEST_F(ScreenshotCaptureServiceTest, CalloutOnAnItemOfAnotherWindow_IsLeftOutAndTheOthersDrawn)
{
    CaptureScene other;
    const QList<Annotation> callouts{{other.Item(QStringLiteral("Marker")), 1, 0.5, 0.5, 0, 0},
                                     {scene.Item(QStringLiteral("Red")), 2, 0.5, 0.5, 0, 0}};
    ASSERT_EQ(FailureMessage(Save(scene.Item(QStringLiteral("Scene")), callouts)), "");
    const QImage image = Saved();
    // Both scenes have their Marker at the same place, so a callout wrongly drawn for the other
    // window would cover this pixel.
    EXPECT_EQ(image.pixel(150, 55), qRgb(0, 255, 0));
    // Pure red has no green, so green above 60 shows the fill was drawn.
    EXPECT_GT(image.pixelColor(50, 50 + 11).green(), 60);
    EXPECT_EQ(image.pixelColor(50, 50 + 14), QColor(Qt::white));
}

TEST_F(ScreenshotCaptureServiceTest, StopDuringTheSettleDelay_CancelsWithoutWriting)
{
    std::stop_source stop;
    // The timer needs this thread's event loop, which has to run while Save waits. The stop comes
    // at 100 ms, well inside the 60 s delay.
    QTimer::singleShot(100, [&stop] { stop.request_stop(); });
    const QFuture<void> saving = Save(scene.Item(QStringLiteral("Scene")), {}, {}, {}, 60000, stop.get_token());
    EXPECT_EQ(FailureMessage(saving), CommonModule::OperationCanceledException().what());
    EXPECT_FALSE(QFile::exists(Path()));
}

} // namespace
} // namespace Quennick::ScreenshotKit
