import QtQuick
import QtQuick.Shapes

// A 16 × 16 line glyph of the tool bars, drawn from an SVG path in a 16 × 16 box; turned by
// `angle` degrees and, with mirrorY, flipped top to bottom about its centre.
Item {
    id: icon

    property string path
    property color color: "black"
    property real angle: 0
    property bool mirrorY: false

    implicitWidth: 16
    implicitHeight: 16

    Shape {
        width: 16
        height: 16
        antialiasing: true
        transform: [
            Rotation { origin.x: 8; origin.y: 8; angle: icon.angle },
            Scale { origin.y: 8; yScale: icon.mirrorY ? -1 : 1 }
        ]

        ShapePath {
            strokeColor: icon.color
            strokeWidth: 1.5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.path }
        }
    }
}
