#include "Kelvarin/PointThumb.h"

#include <utility>

namespace Kelvarin {

PointThumb::PointThumb(QQuickItem* parent)
    : MyThumb(parent)
{
}

void PointThumb::SetDataPoint(Point value)
{
    if (value != m_dataPoint) {
        m_dataPoint = std::move(value);
        emit dataPointChanged();
    }
}

} // namespace Kelvarin
