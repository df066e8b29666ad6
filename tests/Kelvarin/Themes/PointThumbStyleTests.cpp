/*
 * Checks how a set of class names on a point thumb turns into its shape, colours, size and tip.
 * Each case passes a class list to PointThumbStyle::LookOf and compares the look that comes back;
 * no view is created. The table covers combinations, where one class changes, ignores or replaces
 * what another sets.
 */
#include "Kelvarin/Themes/PointThumbStyle.h"

#include "Support/ParamName.h"

#include <gtest/gtest.h>

namespace Kelvarin::Themes {
namespace {

using Shapes = PointThumbLook::Shapes;

struct LookCase {
    const char* Name;
    QStringList Classes;
    Shapes Shape;
    // Written as 0xAARRGGBB. Alpha is compared too, and so are the colour parts below it:
    // 0x00FFFFFF and 0x00000000 are both fully transparent but count as different.
    QRgb Fill;
    QRgb Stroke;
    double StrokeWidth;
};

class PointThumbStyleLook : public testing::TestWithParam<LookCase> {};

TEST_P(PointThumbStyleLook, FollowsTheClassesInRuleOrder)
{
    const PointThumbLook look = PointThumbStyle::LookOf(GetParam().Classes);
    EXPECT_EQ(look.Shape, GetParam().Shape);
    EXPECT_EQ(look.Fill, QColor::fromRgba(GetParam().Fill));
    EXPECT_EQ(look.Stroke, QColor::fromRgba(GetParam().Stroke));
    EXPECT_EQ(look.StrokeWidth, GetParam().StrokeWidth);
}

// Selected only modifies a Point: the fill goes from 0x00FFFFFF to 0x66FF2B2B while the stroke
// stays, and alone it yields nothing. Its place in the list does not matter, as PointSelected
// names it first. Aligned, Free and Vector act only together with CPoint, and MaxMinValue replaces
// the square even when Point and Selected are present.
INSTANTIATE_TEST_SUITE_P(
    Classes, PointThumbStyleLook,
    testing::Values(LookCase{"NoClass", {}, Shapes::None, 0x00000000, 0x00000000, 0},
                    LookCase{"Point", {"Point"}, Shapes::Square, 0x00FFFFFF, 0x99FF2B2B, 1},
                    LookCase{"PointSelected", {"Selected", "Point"}, Shapes::Square, 0x66FF2B2B, 0x99FF2B2B, 1},
                    LookCase{"SelectedAlone", {"Selected"}, Shapes::None, 0x00000000, 0x00000000, 0},
                    LookCase{"HandleAuto", {"CPoint"}, Shapes::Disc, 0xFF808080, 0x00000000, 1.5},
                    LookCase{"HandleAligned", {"CPoint", "Aligned"}, Shapes::Disc, 0xFFFFC107, 0x00000000, 1.5},
                    LookCase{"HandleFreeIsARing", {"CPoint", "Free"}, Shapes::Disc, 0x00FFFFFF, 0xFFFFC107, 1.5},
                    LookCase{"HandleVector", {"CPoint", "Vector"}, Shapes::Disc, 0xFF7CB342, 0x00000000, 1.5},
                    LookCase{"HandleIgnoresSelected", {"CPoint", "Selected"}, Shapes::Disc, 0xFF808080, 0x00000000, 1.5},
                    LookCase{"PointIgnoresHandleModes", {"Point", "Free"}, Shapes::Square, 0x00FFFFFF, 0x99FF2B2B, 1},
                    LookCase{"ClassNamesAreCaseSensitive", {"point"}, Shapes::None, 0x00000000, 0x00000000, 0},
                    LookCase{"MaxMinValue", {"MaxMinValue"}, Shapes::Arrow, 0xFFCD5C5C, 0x00000000, 0},
                    LookCase{"LaterTemplateWins", {"Point", "Selected", "MaxMinValue"}, Shapes::Arrow, 0xFFCD5C5C,
                             0x00000000, 0}),
    KelvarinTests::ParamName);

TEST(PointThumbStyle, SizesTipsAndTheArrow)
{
    const PointThumbLook point = PointThumbStyle::LookOf({"Point"});
    EXPECT_EQ(point.Size, QSizeF(10, 10));
    EXPECT_TRUE(point.ShowsCoordinates);
    EXPECT_EQ(PointThumbStyle::LookOf({"CPoint"}).Size, QSizeF(10, 10));
    EXPECT_FALSE(PointThumbStyle::LookOf({"CPoint"}).ShowsCoordinates);
    const PointThumbLook arrow = PointThumbStyle::LookOf({"MaxMinValue"});
    EXPECT_EQ(arrow.Size.width(), 30);
    // Compared as text, so the same outline written differently would fail here.
    EXPECT_EQ(arrow.Geometry, "L0,-3 L8,-3 L11,0 L8,3 L0,3z");
    EXPECT_EQ(arrow.OffsetY, -9);
}

} // namespace
} // namespace Kelvarin::Themes
