/*
 * Checks the time ruler in two ways. The tick positions and label texts are computed by static
 * functions and compared as plain values, without a window. The drawing is checked in a shown
 * window by reading pixels from grabbed images, and the reuse of label layouts by a counter on the
 * ruler. At scale 1 a second is 100 pixels wide.
 */
#include "Kelvarin/HorizontalRuler.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/Themes/ThemeResources.h"
#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickWindow>

#include <memory>
#include <vector>

namespace Kelvarin {
namespace {

using Tick = HorizontalRuler::Tick;
using Variant = Themes::ThemeResources::ThemeVariant;

// Picks out the second ticks that carry a label, in their original order, so a test can index them
// without counting the tenths.
std::vector<Tick> Labelled(const std::vector<Tick>& ticks)
{
    std::vector<Tick> labelled;
    for (const Tick& tick : ticks) {
        if (!tick.Label.isEmpty()) {
            labelled.push_back(tick);
        }
    }
    return labelled;
}

TEST(HorizontalRulerTicks, Scale1_TenthTicksBetweenSecondsAndALabelEverySecond)
{
    const std::vector<Tick> ticks = HorizontalRuler::ComputeTicks(1, 0, 800);
    std::vector<Tick> expected;
    // Tenths are 10 pixels apart, and each tenth of them is left to the second ticks. The
    // comparison includes the order: all tenths come first, then the seconds. The added 0.5 puts a
    // line on the middle of its pixel column.
    for (int k = 0; k * 10 < 810; ++k) {
        if (k % 10 != 0) {
            expected.push_back({k * 10 + 0.5, 5, {}});
        }
    }
    for (int m = 0; m <= 8; ++m) {
        expected.push_back({m * 100 + 0.5, 10, QString::number(m)});
    }
    EXPECT_EQ(ticks, expected);
}

TEST(HorizontalRulerTicks, BelowHalfAPixel_NoTenthsAndEveryFifthSecondLongAndLabelled)
{
    // Seconds 0 to 6 lie at 0 to 180 pixels and second 7 at 210, one step beyond the width of 200,
    // which makes 8 ticks.
    const std::vector<Tick> ticks = HorizontalRuler::ComputeTicks(0.3, 0, 200);
    // One second is 30 pixels; the loop runs one step past the right edge.
    ASSERT_EQ(ticks.size(), 8u);
    for (std::size_t m = 0; m < ticks.size(); ++m) {
        const bool fifth = m % 5 == 0;
        EXPECT_DOUBLE_EQ(ticks[m].X, m * 30.0 + 0.5) << m;
        EXPECT_EQ(ticks[m].Length, fifth ? 10 : 5) << m;
        EXPECT_EQ(ticks[m].Label, fifth ? QString::number(m) : QString()) << m;
    }
}

TEST(HorizontalRulerTicks, HalfAPixelExactly_IsDense)
{
    // Half a pixel per hundredth still counts as dense: a second is 50 pixels, so labels stand at
    // 0, 50 and 100, and the first tenth is at 5.
    const std::vector<Tick> ticks = HorizontalRuler::ComputeTicks(0.5, 0, 100);
    const std::vector<Tick> labelled = Labelled(ticks);
    ASSERT_EQ(labelled.size(), 3u);
    EXPECT_EQ(labelled[1], (Tick{50.5, 10, QStringLiteral("1")}));
    EXPECT_EQ(ticks.front(), (Tick{5.5, 5, {}}));
}

TEST(HorizontalRulerTicks, Scrolled250_FirstSecondTickIsSecond2JustOutside)
{
    // A second m lands at m * 100 - 250 + 0.5, so second 2 is at -49.5 and second 3 at 50.5.
    const std::vector<Tick> labelled = Labelled(HorizontalRuler::ComputeTicks(1, 250, 100));
    ASSERT_GE(labelled.size(), 2u);
    EXPECT_EQ(labelled[0], (Tick{-49.5, 10, QStringLiteral("2")}));
    EXPECT_EQ(labelled[1], (Tick{50.5, 10, QStringLiteral("3")}));
}

TEST(HorizontalRulerTicks, ZoomOrWidthNotUsable_NoTicksAndNoEndlessLoop)
{
    EXPECT_TRUE(HorizontalRuler::ComputeTicks(0, 0, 800).empty());
    EXPECT_TRUE(HorizontalRuler::ComputeTicks(-1, 0, 800).empty());
    EXPECT_TRUE(HorizontalRuler::ComputeTicks(qQNaN(), 0, 800).empty());
    EXPECT_TRUE(HorizontalRuler::ComputeTicks(1, qInf(), 800).empty());
    // The scale is positive and so passes as usable, but the steps are tiny; only the cap on the
    // number of ticks ends the loop.
    EXPECT_LE(HorizontalRuler::ComputeTicks(1e-12, 0, 800).size(), std::size_t{HorizontalRuler::MaxTicksPerLoop});
}

TEST(HorizontalRulerTicks, FormatConditionally_SecondsMinutesAndHours)
{
    // Minutes get a leading zero only after an hour, as in 3725 = 3600 + 2 * 60 + 5, and hours run
    // on past a day without wrapping.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},        {59, "59"},         {60, "1:00"},         {61, "1:01"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"},     {7629, "2:07:09"},
        {86400, "24:00:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(HorizontalRuler::FormatConditionally(seconds), QLatin1String(text)) << seconds;
    }
}

class HorizontalRulerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The theme object is shared by the whole process, so the variant is set here and put back
        // in TearDown.
        theme.SetRequestedVariant(Variant::Light);
        QQmlComponent component(&app.Engine);
        // The grey background differs from the ink of both themes, so each pixel can be told apart
        // by its exact colour.
        component.setData(R"(
import QtQuick
import Kelvarin
Window {
    width: 820; height: 40; color: "#FF808080"
    HorizontalRuler { objectName: "Ruler"; width: 800; height: 40 }
}
)",
                          QUrl(QStringLiteral("qrc:/HorizontalRulerTests/Ruler.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        ruler = window->findChild<HorizontalRuler*>(QStringLiteral("Ruler"));
        ASSERT_NE(ruler, nullptr);
        window->show();
        // The grabs need a window that is really on screen.
        ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([this] { return window->isExposed(); }));
    }

    void TearDown() override { theme.SetRequestedVariant(Variant::System); }

    Themes::ThemeResources& theme = Themes::ThemeResources::Instance();
    KelvarinTests::StartedApp app;
    // Declared after app, so the window is destroyed before the engine that created it. The ruler
    // belongs to the window and is only pointed to.
    std::unique_ptr<QQuickWindow> window;
    HorizontalRuler* ruler = nullptr;
};

TEST_F(HorizontalRulerWindow, ThemeSwitch_RecoloursTicksAndLabels)
{
    const auto inkOfColor = [](const QImage& image, QColor color) {
        int count = 0;
        // Starts at row 10, below the longest ticks, so only label pixels are counted.
        for (int y = 10; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixelColor(x, y) == color ? 1 : 0;
            }
        }
        return count;
    };
    const QColor light(0x1A, 0x1A, 0x1A);
    const QColor dark(0xE8, 0xE8, 0xE8);
    QImage image = KelvarinTests::Grab(*window, QStringLiteral("HorizontalRuler-light"));
    EXPECT_EQ(image.pixelColor(100, 5), light) << "the tick of second 1";
    EXPECT_EQ(image.pixelColor(110, 2), light) << "a tenth tick";
    EXPECT_EQ(image.pixelColor(110, 7), QColor(0x80, 0x80, 0x80)) << "tenth ticks are 5 pixels long";
    EXPECT_GT(inkOfColor(image, light), 20) << "label ink below the ticks";

    theme.SetRequestedVariant(Variant::Dark);
    image = KelvarinTests::Grab(*window, QStringLiteral("HorizontalRuler-dark"));
    EXPECT_EQ(image.pixelColor(100, 5), dark);
    EXPECT_GT(inkOfColor(image, dark), 20);
    // No light ink may be left: a label kept from before the switch would show up here.
    EXPECT_EQ(inkOfColor(image, light), 0);
}

TEST_F(HorizontalRulerWindow, Labels_LaidOutOnceHoweverOftenDrawn)
{
    KelvarinTests::Grab(*window, QStringLiteral("HorizontalRuler-once"));
    EXPECT_EQ(ruler->LayoutCount(), 9) << "labels 0 to 8";
    // These shifts show no second beyond 8, so all labels have to come from the layouts already
    // made.
    for (double translate : {50.0, 0.0, 30.0, 0.0}) {
        ruler->SetTranslateX(translate);
        KelvarinTests::Grab(*window, QStringLiteral("HorizontalRuler-once"));
    }
    EXPECT_EQ(ruler->LayoutCount(), 9);
    // Second 9 now lies at 900 - 100 = 800, the right edge, and needs the one new layout.
    ruler->SetTranslateX(100);
    KelvarinTests::Grab(*window, QStringLiteral("HorizontalRuler-once"));
    EXPECT_EQ(ruler->LayoutCount(), 10) << "only label 9 is new";
}

} // namespace
} // namespace Kelvarin
