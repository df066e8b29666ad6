/*
 * Computes a thumb's look by walking a fixed rule table from top to bottom. A matching rule with a
 * template replaces the whole look, and a matching rule without one recolours the shape chosen so
 * far. Classes that match no rule leave the default, shapeless look.
 */
#include "Kelvarin/Themes/PointThumbStyle.h"

#include <array>
#include <optional>

namespace Kelvarin::Themes {
namespace {

using Shapes = PointThumbLook::Shapes;

PointThumbLook Square()
{
    return {Shapes::Square, {10, 10}, QColor::fromRgba(0x00FFFFFF), QColor::fromRgba(0x99FF2B2B), 1.0, {}, 0, true};
}

PointThumbLook Disc()
{
    return {Shapes::Disc, {10, 10}, QColor::fromRgba(0xFF808080), Qt::transparent, 1.5, {}, 0, false};
}

PointThumbLook Arrow()
{
    return {Shapes::Arrow, {30, 6}, QColor::fromRgba(0xFFCD5C5C), Qt::transparent, 0,
            QStringLiteral("L0,-3 L8,-3 L11,0 L8,3 L0,3z"), -9, false};
}

struct Rule {
    std::array<const char*, 2> Classes;
    PointThumbLook (*Template)();
    // Without a template: the shape whose colours the rule changes.
    Shapes Target;
    // An empty optional keeps the colour that is already there. Values are 0xAARRGGBB, so
    // 0x66FF2B2B has alpha 102 of 255.
    std::optional<QRgb> Fill;
    std::optional<QRgb> Stroke;
};

// Order matters: a template resets every field, so it must stand before the rules that recolour
// its shape.
const std::array<Rule, 7> Rules{{
    {{"Point", nullptr}, Square, Shapes::None, {}, {}},
    {{"Point", "Selected"}, nullptr, Shapes::Square, 0x66FF2B2B, {}},
    {{"CPoint", nullptr}, Disc, Shapes::None, {}, {}},
    {{"CPoint", "Aligned"}, nullptr, Shapes::Disc, 0xFFFFC107, {}},
    {{"CPoint", "Free"}, nullptr, Shapes::Disc, 0x00FFFFFF, 0xFFFFC107},
    {{"CPoint", "Vector"}, nullptr, Shapes::Disc, 0xFF7CB342, {}},
    {{"MaxMinValue", nullptr}, Arrow, Shapes::None, {}, {}},
}};

bool Matches(const Rule& rule, const QStringList& classes)
{
    for (const char* name : rule.Classes) {
        // A null name is padding for rules with one class and is skipped; every other name must be
        // present.
        if (name && !classes.contains(QLatin1String(name))) {
            return false;
        }
    }
    return true;
}

} // namespace

PointThumbLook PointThumbStyle::LookOf(const QStringList& classes)
{
    PointThumbLook look;
    // For "CPoint" with "Free", Disc first gives a grey fill, then the "Free" rule makes the fill
    // transparent and the stroke amber, leaving a ring of width 1.5.
    for (const Rule& rule : Rules) {
        if (!Matches(rule, classes)) {
            continue;
        }
        if (rule.Template) {
            look = rule.Template();
        } else if (look.Shape == rule.Target) {
            look.Fill = rule.Fill ? QColor::fromRgba(*rule.Fill) : look.Fill;
            look.Stroke = rule.Stroke ? QColor::fromRgba(*rule.Stroke) : look.Stroke;
        }
    }
    return look;
}

} // namespace Kelvarin::Themes
