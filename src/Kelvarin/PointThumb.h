#pragma once
// A drag thumb that stands for one point of a curve: a control point, held by identity, or,
// for the hover thumb of a Direct track, a sample by its index (samples are plain values).
// None until its owner sets one. UI thread only.

#include "Kelvarin/MyThumb.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"

#include <memory>
#include <variant>

namespace Kelvarin {

// Qualified, so that the QML type registration finds the base class.
class PointThumb : public Kelvarin::MyThumb {
    Q_OBJECT
    QML_ELEMENT

public:
    using ControlPointPtr = std::shared_ptr<Interpolation::BezierControlPoint>;
    struct SampleIndex {
        int Value = 0;
        friend bool operator==(const SampleIndex&, const SampleIndex&) = default;
    };
    using Point = std::variant<std::monostate, ControlPointPtr, SampleIndex>;

    explicit PointThumb(QQuickItem* parent = nullptr);

    const Point& DataPoint() const { return m_dataPoint; }
    void SetDataPoint(Point value);
    Q_PROPERTY(bool hasDataPoint READ HasDataPoint NOTIFY dataPointChanged)
    bool HasDataPoint() const { return !std::holds_alternative<std::monostate>(m_dataPoint); }

signals:
    void dataPointChanged();

private:
    Point m_dataPoint;
};

} // namespace Kelvarin
