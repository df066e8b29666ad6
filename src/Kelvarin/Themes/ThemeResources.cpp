/*
 * Answers lookups of colours, brushes and sizes from three constant tables. Find tries brushes,
 * then colours, then sizes, and ColorOf picks the light or dark value from the requested variant
 * and the palette reading taken at construction. The property getters use the same two methods, so
 * they agree with a lookup by key. Changing the variant emits one signal that makes the bound
 * colours be read again.
 */
#include "Kelvarin/Themes/ThemeResources.h"

#include "KelvarinViewModel/UnsetValue.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>

#include <array>
#include <string_view>

namespace Kelvarin::Themes {
namespace {

struct ColorEntry {
    std::string_view Key;
    QRgb Light;
    QRgb Dark;
};

// Brushes are listed here too: each solid brush has the colour of its entry.
constexpr std::array Colors{
    ColorEntry{"BrandColor", 0xFF1A1A1A, 0xFF2E3238},
    ColorEntry{"MarkBarColor", 0xFF5A5A5A, 0xFF5A5A5A},
    ColorEntry{"Foreground", 0xFF1A1A1A, 0xFFE8E8E8},
    ColorEntry{"BrushPrimary", 0xFF0064FA, 0xFF0064FA},
    ColorEntry{"BrushSecondary", 0xFF0095EE, 0xFF0095EE},
    ColorEntry{"BrushTertiary", 0xFF6B7075, 0xFF6B7075},
    ColorEntry{"BrushInformation", 0xFF0064FA, 0xFF0064FA},
    ColorEntry{"BrushSuccess", 0xFF3BB346, 0xFF3BB346},
    ColorEntry{"BrushWarning", 0xFFFC8800, 0xFFFC8800},
    ColorEntry{"BrushDanger", 0xFFF93920, 0xFFF93920},
};

// Brushes whose colour is another entry's, looked up in the same variant.
struct BrushEntry {
    // The second key must name an entry of Colors, since ColorOf does not search this table; an
    // unknown one would give transparent.
    std::string_view Key;
    std::string_view ColorKey;
};

constexpr std::array Brushes{
    BrushEntry{"CurveCoreBackground", "BrandColor"},
    BrushEntry{"MarkBarBackground", "MarkBarColor"},
};

struct SizeEntry {
    std::string_view Key;
    double Value;
};

// Long menus (the recent projects) open this high before they scroll.
constexpr std::array Sizes{SizeEntry{"MenuFlyoutMaxHeight", 2000.0}};

// Works for any table whose entries have a Key. The result points into the table itself, or is
// null when no key is equal; the comparison is case-sensitive.
template <typename Table>
auto FindEntry(const Table& table, std::string_view key) -> decltype(&table[0])
{
    for (const auto& entry : table) {
        if (entry.Key == key) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

ThemeResources::ThemeResources(QObject* parent) : QObject(parent)
{
    // A palette exists only with a GUI application; under a plain core application the system
    // counts as light.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_systemIsDark = IsDarkPalette(QGuiApplication::palette());
    }
}

ThemeResources& ThemeResources::Instance()
{
    // Never deleted, so it stays valid for engines and static objects torn down late.
    static ThemeResources* instance = new ThemeResources();
    return *instance;
}

ThemeResources* ThemeResources::create(QQmlEngine*, QJSEngine*)
{
    ThemeResources* instance = &Instance();
    // Without this the engine would take ownership of the returned singleton and delete it with
    // itself, leaving Instance with a dangling pointer.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

bool ThemeResources::IsDarkPalette(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so 127 still counts as dark and 128 as light.
    return palette.color(QPalette::Window).lightness() < 128;
}

void ThemeResources::SetRequestedVariant(ThemeVariant variant)
{
    // Setting the same variant again notifies nobody. A switch from System to Light does notify,
    // even if the colours stay the same, because the requested variant has changed.
    if (variant == m_requested) {
        return;
    }
    m_requested = variant;
    emit variantChanged();
}

ThemeResources::ThemeVariant ThemeResources::ActualVariant() const
{
    if (m_requested == ThemeVariant::System) {
        return m_systemIsDark ? ThemeVariant::Dark : ThemeVariant::Light;
    }
    return m_requested;
}

QVariant ThemeResources::Find(const QString& key) const
{
    // The view below points into this buffer, so the buffer must live until the lookups are done.
    const QByteArray name = key.toUtf8();
    const std::string_view wanted(name.constData(), static_cast<std::size_t>(name.size()));
    // A brush takes a second step: "CurveCoreBackground" leads to "BrandColor", which gives
    // 0xFF2E3238 in the dark variant.
    if (const auto* brush = FindEntry(Brushes, wanted)) {
        return QVariant::fromValue(ColorOf(brush->ColorKey));
    }
    if (FindEntry(Colors, wanted)) {
        return QVariant::fromValue(ColorOf(wanted));
    }
    if (const auto* size = FindEntry(Sizes, wanted)) {
        return size->Value;
    }
    return KelvarinViewModel::UnsetValue::Marker();
}

QColor ThemeResources::ColorOf(std::string_view key) const
{
    const auto* entry = FindEntry(Colors, key);
    if (!entry) {
        // Unknown keys give transparent; markBrush relies on this for names without an entry.
        return QColor(Qt::transparent);
    }
    return QColor::fromRgba(IsDark() ? entry->Dark : entry->Light);
}

QColor ThemeResources::BrandColor() const
{
    return ColorOf("BrandColor");
}

QColor ThemeResources::CurveCoreBackground() const
{
    return Find(QStringLiteral("CurveCoreBackground")).value<QColor>();
}

QColor ThemeResources::MarkBarColor() const
{
    return ColorOf("MarkBarColor");
}

QColor ThemeResources::MarkBarBackground() const
{
    return Find(QStringLiteral("MarkBarBackground")).value<QColor>();
}

QColor ThemeResources::Foreground() const
{
    return ColorOf("Foreground");
}

double ThemeResources::MenuFlyoutMaxHeight() const
{
    return Find(QStringLiteral("MenuFlyoutMaxHeight")).toDouble();
}

QColor ThemeResources::markBrush(int color) const
{
    // The array is kept in a local because ColorOf receives only a view of it.
    const QByteArray key = ("Brush" + MarkColorsName(static_cast<MarkColors>(color))).toUtf8();
    return ColorOf(std::string_view(key.constData(), static_cast<std::size_t>(key.size())));
}

} // namespace Kelvarin::Themes
