pragma ComponentBehavior: Bound
import QtQuick
import Kelvarin

// The value axis beside a curve canvas: the values at its top edge, its zero line and its bottom
// edge, each with a tick. A canvas is symmetric about zero, so three labels give its scale.
Item {
    id: ruler

    property real viewMaxY: 0
    property real viewMinY: 0

    implicitWidth: Theme.verticalRulerLabelWidth + Theme.verticalRulerTickWidth
    enabled: false

    function format(value: real): string {
        return Number(value).toLocaleString(Qt.locale(), "f", 1)
    }

    // A fixed model, so that a change of the limits changes two texts instead of making the
    // marks again.
    Repeater {
        model: 3

        Item {
            id: row
            required property int index
            readonly property int edge: [Qt.AlignTop, Qt.AlignVCenter, Qt.AlignBottom][row.index]
            width: ruler.width
            height: ruler.height

            Rectangle {
                objectName: "VerticalRulerTick" + row.index
                x: Theme.verticalRulerLabelWidth
                width: Theme.verticalRulerTickWidth
                height: 1
                y: row.edge === Qt.AlignTop ? 0
                    : row.edge === Qt.AlignBottom ? row.height - height : Math.round((row.height - height) / 2)
                color: Theme.foreground
            }
            Text {
                objectName: "VerticalRulerLabel" + row.index
                width: Theme.verticalRulerLabelWidth
                x: 0
                y: row.edge === Qt.AlignTop ? 0
                    : row.edge === Qt.AlignBottom ? row.height - height : (row.height - height) / 2
                horizontalAlignment: Text.AlignRight
                text: row.edge === Qt.AlignTop ? ruler.format(ruler.viewMaxY)
                    : row.edge === Qt.AlignBottom ? ruler.format(ruler.viewMinY) : "0"
                color: Theme.foreground
            }
        }
    }
}
