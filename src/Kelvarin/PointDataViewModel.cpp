/*
 * Checks each edit of a coordinate against limits fixed at construction before storing it. Both
 * setters share one range check; their result tells whether the value was accepted, not whether it
 * changed, so setting the present value again returns true without a signal.
 */
#include "Kelvarin/PointDataViewModel.h"

#include <cmath>

namespace Kelvarin {
namespace {

bool TrySet(double& field, double value, double minimum, double maximum)
{
    // The limits themselves are allowed: with 0 to 10, 10 is taken and 10.5 refused. NaN compares
    // false with both limits, so only isfinite stops it.
    if (!std::isfinite(value) || value < minimum || value > maximum) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

PointDataViewModel::PointDataViewModel(double x, double y, double minX, double maxX, double minY, double maxY,
                                       QObject* parent)
    : QObject(parent)
    , m_x(x)
    , m_y(y)
    , m_minX(minX)
    , m_maxX(maxX)
    , m_minY(minY)
    , m_maxY(maxY)
{
}

bool PointDataViewModel::trySetX(double value)
{
    const double before = m_x;
    if (!TrySet(m_x, value, m_minX, m_maxX)) {
        return false;
    }
    if (m_x != before) {
        emit xChanged();
    }
    return true;
}

bool PointDataViewModel::trySetY(double value)
{
    const double before = m_y;
    if (!TrySet(m_y, value, m_minY, m_maxY)) {
        return false;
    }
    if (m_y != before) {
        emit yChanged();
    }
    return true;
}

} // namespace Kelvarin
