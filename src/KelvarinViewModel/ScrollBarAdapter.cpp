/*
 * Turns value, maximum and viewport into the bar's fractional position and size, and the user's
 * bar positions back into values. Each setter whose property changed ends in UpdateThumb, so both
 * outputs follow the inputs; a user's move goes through SetValue too, before moved is emitted.
 */
#include "KelvarinViewModel/ScrollBarAdapter.h"

#include <algorithm>
#include <cmath>

namespace Kelvarin {

namespace {

// Positions the bar reports back differ from the bound ones by rounding at most.
constexpr double PositionEcho = 1e-9;

double NonNegative(double value)
{
    return std::max(0.0, value);
}

} // namespace

void ScrollBarAdapter::SetValue(double value)
{
    if (std::isfinite(value) && SetProperty(m_value, value, {&ScrollBarAdapter::valueChanged, u"Value"})) {
        UpdateThumb();
    }
}

void ScrollBarAdapter::SetMaximum(double value)
{
    if (std::isfinite(value) && SetProperty(m_maximum, NonNegative(value), {&ScrollBarAdapter::maximumChanged, u"Maximum"})) {
        UpdateThumb();
    }
}

void ScrollBarAdapter::SetViewportSize(double value)
{
    if (std::isfinite(value) &&
        SetProperty(m_viewportSize, NonNegative(value), {&ScrollBarAdapter::viewportSizeChanged, u"ViewportSize"})) {
        UpdateThumb();
    }
}

void ScrollBarAdapter::UpdateThumb()
{
    const double content = ContentLength();
    const bool scrollable = content > 0;
    SetProperty(m_size, scrollable ? m_viewportSize / content : 1.0, {&ScrollBarAdapter::sizeChanged, u"Size"});
    // The value is clamped here and not when stored, so one set before its maximum is kept. With
    // value 150, maximum 300 and viewport 100, size is 100 / 400 = 0.25 and position 150 / 400 =
    // 0.375.
    SetProperty(m_position, scrollable ? std::clamp(m_value, 0.0, m_maximum) / content : 0.0,
                {&ScrollBarAdapter::positionChanged, u"Position"});
}

void ScrollBarAdapter::OnBarPositionChanged(double position)
{
    if (!std::isfinite(position) || std::abs(position - m_position) <= PositionEcho) {
        return;
    }
    const double value = std::clamp(position * ContentLength(), 0.0, m_maximum);
    SetValue(value);
    emit moved(value);
}

} // namespace Kelvarin
