#pragma once
// A drag thumb that stands for one point of a curve: a control point, held by identity, or,
// for the hover thumb of a Direct track, a sample by its index (samples are plain values).
// None until its owner sets one. It draws itself in the theme's point-thumb look for its kind,
// selection and handle mode, with scene-graph nodes of its own, so that thousands of them
// cost no offscreen pictures. UI thread only.

#include "Kelvarin/MyThumb.h"
#include "KelvarinViewModel/Interpolation/BezierControlPoint.h"

#include <QStringList>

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

    // What the thumb stands for, which picks its look: a point of the curve, or one of the
    // Bezier handles of a control point.
    enum class Kinds { None, Point, Handle };
    Q_ENUM(Kinds)

    explicit PointThumb(QQuickItem* parent = nullptr);

    const Point& DataPoint() const { return m_dataPoint; }
    void SetDataPoint(Point value);
    Q_PROPERTY(bool hasDataPoint READ HasDataPoint NOTIFY dataPointChanged)
    bool HasDataPoint() const { return !std::holds_alternative<std::monostate>(m_dataPoint); }
    // The control point, or null for a sample or none.
    ControlPointPtr ControlPoint() const;

    Q_PROPERTY(Kinds kind READ Kind WRITE SetKind NOTIFY lookChanged)
    Kinds Kind() const { return m_kind; }
    void SetKind(Kinds value);
    Q_PROPERTY(bool selected READ IsSelected WRITE SetIsSelected NOTIFY lookChanged)
    bool IsSelected() const { return m_selected; }
    void SetIsSelected(bool value);
    // Drawn on handle thumbs only.
    Interpolation::HandleModes HandleMode() const { return m_handleMode; }
    void SetHandleMode(Interpolation::HandleModes value);
    // The theme's style classes of the present look.
    QStringList StyleClasses() const;

    Q_PROPERTY(QString toolTip READ ToolTip WRITE SetToolTip NOTIFY toolTipChanged)
    const QString& ToolTip() const { return m_toolTip; }
    void SetToolTip(const QString& value);
    // What its tooltip shows: a control point's coordinates as they are now, else the text set.
    QString ShownToolTip() const;

    Q_PROPERTY(bool hovered READ IsHovered NOTIFY hoveredChanged)
    bool IsHovered() const { return m_hovered; }

signals:
    void dataPointChanged();
    void lookChanged();
    void toolTipChanged();
    void hoveredChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void LookChanged();

    Point m_dataPoint;
    Kinds m_kind = Kinds::None;
    bool m_selected = false;
    Interpolation::HandleModes m_handleMode = Interpolation::HandleModes::Auto;
    QString m_toolTip;
    bool m_hovered = false;
};

} // namespace Kelvarin
