import QtQuick
import QtQuick.Shapes

// A waste bin: lid, handle, a tapering body with three slots. Drawn in a box of 24 to 52 by
// 19.8 to 55.4 and scaled, centred, into the item's size.
Item {
    id: root

    property color color: "black"
    readonly property real designWidth: 28
    readonly property real designHeight: 35.6
    readonly property real factor: Math.min(width / designWidth, height / designHeight)

    Shape {
        width: root.designWidth
        height: root.designHeight
        antialiasing: true
        transform: [
            Translate { x: -24; y: -19.8 },
            Scale { xScale: root.factor; yScale: root.factor },
            Translate {
                x: (root.width - root.designWidth * root.factor) / 2
                y: (root.height - root.designHeight * root.factor) / 2
            }
        ]

        ShapePath {
            fillColor: root.color
            strokeWidth: -1
            fillRule: ShapePath.OddEvenFill
            // Handle, lid, body, then the three slots cut into the body.
            PathSvg { path: "M34,19.8 L42,19.8 L42,23.75 L34,23.75 Z" }
            PathSvg { path: "M25.2,23.75 L50.8,23.75 Q52,23.75 52,25.5 Q52,27.3 50.8,27.3 L25.2,27.3 Q24,27.3 24,25.5 Q24,23.75 25.2,23.75 Z" }
            PathSvg { path: "M26.1,28.5 L49.9,28.5 L48.3,53.4 Q48.2,55.4 46.3,55.4 L29.7,55.4 Q27.8,55.4 27.7,53.4 Z" }
            PathSvg { path: "M31.6,31.7 L33.4,31.7 L33.4,52.25 L31.6,52.25 Z" }
            PathSvg { path: "M37.1,31.7 L38.9,31.7 L38.9,52.25 L37.1,52.25 Z" }
            PathSvg { path: "M42.6,31.7 L44.4,31.7 L44.4,52.25 L42.6,52.25 Z" }
        }
    }
}
