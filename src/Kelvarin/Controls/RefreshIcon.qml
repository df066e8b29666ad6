import QtQuick
import QtQuick.Shapes

// The pair of circular refresh arrows, fitted uniformly into the item and filled with `color`.
Item {
    id: icon

    property color color: "black"
    // The path's extent in its own units.
    readonly property real unit: Math.min(width, height) / 256

    implicitWidth: 24
    implicitHeight: 24

    Shape {
        x: icon.width / 2 - 145 * icon.unit
        y: icon.height / 2 - 136 * icon.unit
        width: 290 * icon.unit
        height: 256 * icon.unit
        // Smooth edges: this Qt has no curve renderer for shapes.
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            scale: Qt.size(icon.unit, icon.unit)
            strokeWidth: -1
            fillColor: icon.color

            PathSvg {
                path: "M241.625 216.325L246.875 233.5375A12.5 12.5 0 1 0 270.7875 226.225L256.1625 178.4125A12.5 12.5 0 0 0 240.5625 170.1125L192.75 184.7375A12.5 12.5 0 1 0 200.0625 208.6375L220.9625 202.25A92.2625 92.2625 0 0 1 58.5625 186.45L55.3125 178.5375A12.5 12.5 0 1 0 32.1875 188.0125L35.4375 195.925A117.2625 117.2625 0 0 0 241.625 216.325zM47.6 83.6625L43.5125 67.275A12.5 12.5 0 1 0 19.2625 73.325L31.35 121.825A12.5 12.5 0 0 0 47.1625 130.775L95.0125 118.85A12.5 12.5 0 0 0 88.9625 94.5875L66.6375 100.15A92.3 92.3 0 0 1 231.8375 122.55A12.5 12.5 0 1 0 255.6625 114.95A117.2625 117.2625 0 0 0 188.4125 42.0624999999999A117.325 117.325 0 0 0 47.6 83.6624999999999z"
            }
        }
    }
}
