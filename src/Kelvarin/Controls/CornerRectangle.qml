import QtQuick
import QtQuick.Shapes

// A filled rectangle whose four corners have radii of their own, which Rectangle in this Qt
// version cannot draw.
Shape {
    id: root

    property color color: "transparent"
    property real topLeftRadius: 0
    property real topRightRadius: 0
    property real bottomRightRadius: 0
    property real bottomLeftRadius: 0

    // Radii never overlap, however small the rectangle.
    readonly property real limit: Math.max(0, Math.min(width, height) / 2)
    readonly property real tl: Math.min(topLeftRadius, limit)
    readonly property real tr: Math.min(topRightRadius, limit)
    readonly property real br: Math.min(bottomRightRadius, limit)
    readonly property real bl: Math.min(bottomLeftRadius, limit)

    ShapePath {
        fillColor: root.color
        strokeWidth: -1
        startX: root.tl
        startY: 0
        PathLine { x: root.width - root.tr; y: 0 }
        PathArc { x: root.width; y: root.tr; radiusX: root.tr; radiusY: root.tr }
        PathLine { x: root.width; y: root.height - root.br }
        PathArc { x: root.width - root.br; y: root.height; radiusX: root.br; radiusY: root.br }
        PathLine { x: root.bl; y: root.height }
        PathArc { x: 0; y: root.height - root.bl; radiusX: root.bl; radiusY: root.bl }
        PathLine { x: 0; y: root.tl }
        PathArc { x: root.tl; y: 0; radiusX: root.tl; radiusY: root.tl }
    }
}
