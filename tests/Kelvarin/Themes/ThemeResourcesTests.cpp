/*
 * Checks the theme's resource table, its light and dark variants, and that a switch reaches both
 * listeners and items on screen. Most tests ask ThemeResources directly after setting a variant.
 * The last two start the whole application, one to look a key up through the platform hook and one
 * to read pixels from a window whose items are bound to the theme.
 */
#include "Kelvarin/Themes/ThemeResources.h"
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "KelvarinViewModel/CurrentPlatform.h"
#include "KelvarinViewModel/UnsetValue.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

#include <QPalette>
#include <QQmlComponent>
#include <QQuickItem>

#include <memory>

namespace Kelvarin::Themes {
namespace {

using Variant = ThemeResources::ThemeVariant;

class ThemeTest : public testing::Test {
protected:
    // The theme is a single instance that outlives each test, so a variant left behind would leak
    // into whichever test runs next.
    void TearDown() override { theme.SetRequestedVariant(Variant::System); }

    ThemeResources& theme = ThemeResources::Instance();
};

struct ResourceCase {
    const char* Name;
    const char* Key;
    QRgb Light;
    QRgb Dark;
};

// The parameter comes in through WithParamInterface because ThemeTest already derives from
// testing::Test; TestWithParam would add a second Test base.
class ThemeColors : public ThemeTest, public testing::WithParamInterface<ResourceCase> {};

TEST_P(ThemeColors, FoundByKeyInEachVariant)
{
    // Both variants are set explicitly, so the result does not depend on the system's own setting.
    // A missing key would convert to an invalid QColor, which equals none of the expected colours.
    theme.SetRequestedVariant(Variant::Light);
    EXPECT_EQ(theme.Find(QLatin1String(GetParam().Key)).value<QColor>(), QColor::fromRgba(GetParam().Light));
    theme.SetRequestedVariant(Variant::Dark);
    EXPECT_EQ(theme.Find(QLatin1String(GetParam().Key)).value<QColor>(), QColor::fromRgba(GetParam().Dark));
}

// Only BrandColor and CurveCoreBackground differ between the variants; the other rows repeat one
// value to show that a switch leaves them alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ThemeColors,
    testing::Values(ResourceCase{"BrandColor", "BrandColor", 0xFF1A1A1A, 0xFF2E3238},
                    ResourceCase{"CurveCoreBackground", "CurveCoreBackground", 0xFF1A1A1A, 0xFF2E3238},
                    ResourceCase{"MarkBarColor", "MarkBarColor", 0xFF5A5A5A, 0xFF5A5A5A},
                    ResourceCase{"MarkBarBackground", "MarkBarBackground", 0xFF5A5A5A, 0xFF5A5A5A},
                    ResourceCase{"Primary", "BrushPrimary", 0xFF0064FA, 0xFF0064FA},
                    ResourceCase{"Secondary", "BrushSecondary", 0xFF0095EE, 0xFF0095EE},
                    ResourceCase{"Tertiary", "BrushTertiary", 0xFF6B7075, 0xFF6B7075},
                    ResourceCase{"Information", "BrushInformation", 0xFF0064FA, 0xFF0064FA},
                    ResourceCase{"Success", "BrushSuccess", 0xFF3BB346, 0xFF3BB346},
                    ResourceCase{"Warning", "BrushWarning", 0xFFFC8800, 0xFFFC8800},
                    ResourceCase{"Danger", "BrushDanger", 0xFFF93920, 0xFFF93920}),
    KelvarinTests::ParamName);

TEST_F(ThemeTest, InformationAndPrimary_AreOneBlue)
{
    EXPECT_EQ(theme.markBrush(static_cast<int>(MarkColors::Information)), QColor(0x00, 0x64, 0xFA));
    EXPECT_EQ(theme.markBrush(static_cast<int>(MarkColors::Primary)), QColor(0x00, 0x64, 0xFA));
    // A number outside the known colours gives transparent instead of failing.
    EXPECT_EQ(theme.markBrush(99), QColor(Qt::transparent));
}

TEST_F(ThemeTest, SizesAndUnknownKeys)
{
    EXPECT_EQ(theme.Find(QStringLiteral("MenuFlyoutMaxHeight")).toDouble(), 2000.0);
    EXPECT_TRUE(KelvarinViewModel::UnsetValue::Is(theme.Find(QStringLiteral("NoSuchKey"))));
    // BrandColor exists in the table, so this shows that keys are case-sensitive.
    EXPECT_TRUE(KelvarinViewModel::UnsetValue::Is(theme.Find(QStringLiteral("brandcolor"))));
}

TEST_F(ThemeTest, ForegroundFollowsTheVariant_AndTheSwitchIsAnnounced)
{
    int announced = 0;
    // Expected count: Dark makes it 1, the repeated Dark leaves it at 1, and Light makes it 2.
    QObject::connect(&theme, &ThemeResources::variantChanged, &theme, [&announced] { ++announced; });
    theme.SetRequestedVariant(Variant::Dark);
    const QColor dark = theme.Foreground();
    theme.SetRequestedVariant(Variant::Dark);
    theme.SetRequestedVariant(Variant::Light);

    // Lightness runs from 0 to 255, so 128 splits light text for the dark variant from dark text
    // for the light one.
    EXPECT_GT(dark.lightness(), 128);
    EXPECT_LT(theme.Foreground().lightness(), 128);
    EXPECT_EQ(announced, 2) << "an equal value announces nothing";
    // The lambda refers to a local variable, while the connection belongs to the long-lived theme.
    // Without this, the variant change in TearDown would write to a variable that no longer
    // exists.
    theme.disconnect(&theme);
}

TEST(ThemePalette, DarkWindowColour_IsADarkSystem)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    EXPECT_TRUE(ThemeResources::IsDarkPalette(palette));
    palette.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_FALSE(ThemeResources::IsDarkPalette(palette));
}

TEST_F(ThemeTest, ResourceHook_FindsTheThemeTable)
{
    KelvarinTests::StartedApp app;
    theme.SetRequestedVariant(Variant::Dark);
    EXPECT_EQ(KelvarinViewModel::CurrentPlatform::Current()->FindResource(QStringLiteral("CurveCoreBackground")).value<QColor>(),
              QColor(0x2E, 0x32, 0x38));
}

TEST_F(ThemeTest, VariantSwitch_RecoloursABoundItemAtOnce)
{
    KelvarinTests::StartedApp app;
    ASSERT_NE(app.Window, nullptr);
    QQmlComponent component(&app.Engine);
    component.setData(R"(
import QtQuick
import Kelvarin
Row {
    Rectangle { width: 100; height: 60; color: Theme.curveCoreBackground }
    Rectangle { width: 100; height: 60; color: Theme.markBarBackground }
    Rectangle { width: 100; height: 60; color: Theme.markBrush(3) }
}
)",
                      QUrl(QStringLiteral("qrc:/ThemeTests/Swatches.qml")));
    // setParentItem sets only the visual parent, so the unique_ptr remains the owner. Being
    // declared after app, it deletes the item before the window and engine go.
    std::unique_ptr<QQuickItem> swatches(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(swatches, nullptr) << component.errorString().toStdString();
    swatches->setParentItem(app.Window->contentItem());
    // Lifts the swatches above the shell's own content, which would otherwise cover the sampled
    // pixels.
    swatches->setZ(1000);
    ASSERT_TRUE(KelvarinTests::ProcessEventsUntil([&] { return app.Window->isExposed(); }));

    // The swatches are created once and only the variant changes, so a new canvas colour can come
    // only from the bindings being evaluated again.
    for (const auto& [variant, name, canvas] : {std::tuple{Variant::Dark, "Theme-Dark", QColor(0x2E, 0x32, 0x38)},
                                                std::tuple{Variant::Light, "Theme-Light", QColor(0x1A, 0x1A, 0x1A)}}) {
        theme.SetRequestedVariant(variant);
        const QImage image = KelvarinTests::Grab(*app.Window, QLatin1String(name));
        const qreal scale = app.Window->devicePixelRatio();
        // The grabbed image is in device pixels, so item coordinates are scaled: at a ratio of 2
        // the point (50, 30) is read at (100, 60). The swatches are 100 wide without spacing,
        // which puts their centres at 50, 150 and 250.
        EXPECT_EQ(image.pixelColor(50 * scale, 30 * scale), canvas) << name;
        EXPECT_EQ(image.pixelColor(150 * scale, 30 * scale), QColor(0x5A, 0x5A, 0x5A)) << name;
        EXPECT_EQ(image.pixelColor(250 * scale, 30 * scale), QColor(0x00, 0x64, 0xFA)) << name;
    }
}

} // namespace
} // namespace Kelvarin::Themes
