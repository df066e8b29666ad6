/*
 * Shows the strip in a real Qt Quick window and checks the grabbed pixels. The fixture builds the
 * window from a few lines of QML, finds the strip inside it and waits until it is exposed. Tests
 * then set properties on the strip and grab again and again until the expected columns appear,
 * because a property change reaches the screen only after the event loop has run.
 */
#include "Kelvarin/Views/WaveformBarView.h"

#include "Kelvarin/WindowGrab.h"
#include "KelvarinViewModel/Audio/AudioPeaks.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kelvarin::Audio::AudioPeaks;
using Kelvarin::Views::WaveformBarDraw;
using Kelvarin::Views::WaveformBarView;
using KelvarinTests::Grab;
using KelvarinTests::ProcessEventsUntil;

const QColor Wave(0x7C, 0xB3, 0x42);

// The strip 60 px wide in a window, bound the way the curve views bind it.
class WaveformBarViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Must come before setData, which resolves the Kelvarin import.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kelvarin\n"
                          "Window { width: 60; height: 44; color: \"white\"\n"
                          "  WaveformBarView { width: parent.width } }",
                          QUrl());
        // The created root object belongs to the caller, hence the unique_ptr. A failed creation
        // gives null, and the assertion then prints the QML errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        strip = window->findChild<WaveformBarView*>();
        ASSERT_NE(strip, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::vector<int> ColumnsWithWave(const char* name) const
    {
        // Columns are counted in image pixels, which equal the strip's units at a device pixel
        // ratio of 1.
        const QImage image = Grab(*window, QStringLiteral("WaveformBarView-%1").arg(name));
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y) == Wave) {
                    columns.push_back(x);
                    // One hit is enough, so a column is listed once however tall its wave is.
                    break;
                }
            }
        }
        return columns;
    }

    QQmlEngine engine;
    // Declared after the engine so that it is destroyed first; QML objects should not outlive
    // their engine.
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window's object tree, so it must not be deleted here.
    WaveformBarView* strip = nullptr;
};

TEST_F(WaveformBarViewTest, Layout_IsTheNamedClippedStripOfItsHeight)
{
    EXPECT_EQ(strip->objectName(), "ThisWaveformBarView");
    EXPECT_NE(strip->findChild<QQuickItem*>("WaveformSkElement"), nullptr);
    EXPECT_TRUE(strip->clip());
    EXPECT_EQ(strip->height(), WaveformBarDraw::Height);
}

TEST_F(WaveformBarViewTest, WithoutPeaks_ShowsTheBackgroundAndCentreLine)
{
    const QImage image = Grab(*window, QStringLiteral("WaveformBarView-empty"));

    EXPECT_EQ(image.pixelColor(30, 5), WaveformBarDraw::Background);
    EXPECT_EQ(image.pixelColor(30, 22), QColor(0x2E, 0x4A, 0x2E));
}

// The steps build on each other and cannot be reordered. Bin 20 lights columns 19 and 20; 100 ms
// moves it 10 bins left to 9 and 10; scale 2 spreads it over 20 and 21, plus column 19 whose right
// edge it touches; a scroll of -10 takes 10 off each.
TEST_F(WaveformBarViewTest, PropertyChanges_RedrawTheStrip)
{
    std::vector<float> bins(100, 0.0f);
    bins[20] = 0.8f;
    strip->SetPeaks(std::make_shared<const AudioPeaks>(bins));
    EXPECT_TRUE(ProcessEventsUntil([&] { return ColumnsWithWave("peaks") == std::vector<int>{19, 20}; }));

    strip->SetOffsetMs(100);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ColumnsWithWave("offset") == std::vector<int>{9, 10}; }));

    strip->SetScaleX(2.0);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ColumnsWithWave("scale") == std::vector<int>{19, 20, 21}; }));

    strip->SetHScrollValue(-10);
    EXPECT_TRUE(ProcessEventsUntil([&] { return ColumnsWithWave("scroll") == std::vector<int>{9, 10, 11}; }));
}

} // namespace
