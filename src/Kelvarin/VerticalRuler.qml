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

    Repeater {
        model: [
            { "text": ruler.format(ruler.viewMaxY), "edge": Qt.AlignTop },
            { "text": "0", "edge": Qt.AlignVCenter },
            { "text": ruler.format(ruler.viewMinY), "edge": Qt.AlignBottom }
        ]

        Item {
            id: row
            required property var modelData
            required property int index
            width: ruler.width
            height: ruler.height

            Rectangle {
                objectName: "VerticalRulerTick" + row.index
                x: Theme.verticalRulerLabelWidth
                width: Theme.verticalRulerTickWidth
                height: 1
                y: row.modelData.edge === Qt.AlignTop ? 0
                    : row.modelData.edge === Qt.AlignBottom ? row.height - height : Math.round((row.height - height) / 2)
                color: Theme.foreground
            }
            Text {
                objectName: "VerticalRulerLabel" + row.index
                width: Theme.verticalRulerLabelWidth
                x: 0
                y: row.modelData.edge === Qt.AlignTop ? 0
                    : row.modelData.edge === Qt.AlignBottom ? row.height - height : (row.height - height) / 2
                horizontalAlignment: Text.AlignRight
                text: row.modelData.text
                color: Theme.foreground
            }
        }
    }
}
