/*
 * Paints a time ruler whose ticks and labels follow a horizontal scale and offset. A change of
 * scale, offset or theme colour asks for a repaint, and paint works out the ticks afresh through
 * ComputeTicks. Label layouts and widths are cached by text, so scrolling over the same times does
 * not lay out the text again.
 */
#include "Kelvarin/HorizontalRuler.h"

#include "Kelvarin/Themes/ThemeResources.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <limits>

namespace Kelvarin {
namespace {

constexpr double TenthTickLength = 5;
constexpr double SecondTickLength = 10;
// A line one pixel wide, centred on half a pixel, fills one column; on a whole coordinate
// antialiasing would smear it over two.
constexpr double PixelCentre = 0.5;

// Truncated towards zero, saturating at the 32-bit limits; 0 for NaN.
std::int32_t ToInt32(double value)
{
    // Casting NaN or an out-of-range double to an integer is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

QString TwoDigits(std::int64_t value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

HorizontalRuler::HorizontalRuler(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    m_font.setPixelSize(LabelPixelSize);
    m_font.setWeight(QFont::Normal);
    m_font.setStyle(QFont::StyleNormal);
    m_font.setStretch(QFont::Unstretched);
    connect(&Themes::ThemeResources::Instance(), &Themes::ThemeResources::variantChanged, this,
            &HorizontalRuler::FollowTheme);
    // The signal reports only later changes, so the current colour is fetched once here.
    FollowTheme();
}

void HorizontalRuler::SetScaleX(double value)
{
    if (value == m_scaleX) {
        return;
    }
    m_scaleX = value;
    emit scaleXChanged();
    update();
}

void HorizontalRuler::SetTranslateX(double value)
{
    if (value == m_translateX) {
        return;
    }
    m_translateX = value;
    emit translateXChanged();
    update();
}

// A second is 100 units wide, so it takes 100 * scaleX pixels. The loops run one step past the
// width to make up for the shift by `offset`. With scaleX 1, translateX 250 and width 300, the
// offset is 50 and m starts at 2: seconds 2 to 5 land at -49.5, 50.5, 150.5 and 250.5.
std::vector<HorizontalRuler::Tick> HorizontalRuler::ComputeTicks(double scaleX, double translateX, double width)
{
    std::vector<Tick> ticks;
    // A scale of 0 would give a step of 0 and a division by zero; unusable input yields an empty
    // ruler.
    if (!std::isfinite(scaleX) || scaleX <= 0 || !std::isfinite(translateX) || !std::isfinite(width) || width < 0) {
        return ticks;
    }
    // At 0.5 the tenths are 5 pixels apart; below that they are left out.
    const bool dense = scaleX >= 0.5;
    if (dense) {
        const double step = 10 * scaleX;
        const double offset = std::fmod(translateX, step);
        std::int64_t k = ToInt32(translateX / scaleX / 10);
        for (int n = 0; n < MaxTicksPerLoop && n * step < step + width; ++n, ++k) {
            // Every tenth one is a whole second, which the loop below draws with its longer tick.
            if (k % 10 != 0) {
                ticks.push_back({n * step - offset + PixelCentre, TenthTickLength, {}});
            }
        }
    }
    const double step = 100 * scaleX;
    const double offset = translateX == 0 ? 0 : std::fmod(translateX, step);
    std::int64_t m = translateX == 0 ? 0 : ToInt32(translateX / scaleX / 100);
    for (int n = 0; n < MaxTicksPerLoop && n * step < step + width; ++n, ++m) {
        // Below 0.5 only every fifth second gets a long tick and a label: at scaleX 0.2 seconds
        // are 20 pixels apart and labels 100.
        const bool fifth = m % 5 == 0;
        Tick tick{n * step - offset + PixelCentre, dense || fifth ? SecondTickLength : TenthTickLength, {}};
        if (dense || fifth) {
            tick.Label = FormatConditionally(m);
        }
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

// 42 gives "42", 65 gives "1:05" and 3725 gives "1:02:05"; the leading part is not padded.
// Negative values meet neither limit and come out as a plain number.
QString HorizontalRuler::FormatConditionally(std::int64_t seconds)
{
    if (seconds >= 3600) {
        return QStringLiteral("%1:%2:%3")
            .arg(QString::number(seconds / 3600), TwoDigits(seconds / 60 % 60), TwoDigits(seconds % 60));
    }
    if (seconds >= 60) {
        return QStringLiteral("%1:%2").arg(QString::number(seconds / 60), TwoDigits(seconds % 60));
    }
    return QString::number(seconds);
}

void HorizontalRuler::paint(QPainter* painter)
{
    QPen pen(m_color, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->setFont(m_font);
    for (const Tick& tick : ComputeTicks(m_scaleX, m_translateX, width())) {
        painter->drawLine(QPointF(tick.X, 0), QPointF(tick.X, tick.Length));
        if (!tick.Label.isEmpty()) {
            const double labelWidth = LabelWidth(tick.Label);
            painter->drawStaticText(QPointF(tick.X - labelWidth / 2, LabelTop), LabelLayout(tick.Label));
        }
    }
}

// Without a usable "Foreground" colour the previous one stays. An equal colour returns early,
// which spares the cached layouts.
void HorizontalRuler::FollowTheme()
{
    const QVariant found = Themes::ThemeResources::Instance().Find(QStringLiteral("Foreground"));
    if (!found.canConvert<QColor>()) {
        return;
    }
    const QColor color = found.value<QColor>();
    if (!color.isValid() || color == m_color) {
        return;
    }
    m_color = color;
    // Each layout carries the colour it was made for; the widths stay valid.
    m_labels.clear();
    update();
}

// The reference points into m_labels, so it must be used before FollowTheme clears the map. The
// layout is prepared with m_font, the font paint sets on the painter, and m_layoutCount counts
// layouts made, not lookups.
const QStaticText& HorizontalRuler::LabelLayout(const QString& text)
{
    auto found = m_labels.find(text);
    if (found == m_labels.end()) {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.prepare(QTransform(), m_font);
        ++m_layoutCount;
        found = m_labels.insert(text, layout);
    }
    return *found;
}

// Measuring a new text also builds its layout. After a colour change the width is still found
// here, and paint's own LabelLayout call rebuilds the layout.
double HorizontalRuler::LabelWidth(const QString& text)
{
    auto found = m_widths.find(text);
    if (found == m_widths.end()) {
        found = m_widths.insert(text, LabelLayout(text).size().width());
    }
    return *found;
}

} // namespace Kelvarin
