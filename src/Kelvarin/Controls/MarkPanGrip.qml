import QtQuick
import Kelvarin

// The drag grip at the left end of a mark, rounded on its left side, shown only while the
// pointer is over the mark. Drags are reported as horizontal steps and an end.
Item {
    id: root

    // Whether the pointer is over the whole mark, not only over the grip.
    property bool markHovered: false

    // The horizontal distance moved since the last step, in pixels.
    signal dragDelta(real dx)
    signal dragCompleted()

    implicitWidth: Theme.markGripMinWidth
    implicitHeight: Theme.markHeaderHeight
    visible: markHovered

    HoverHandler { cursorShape: Qt.SizeHorCursor }

    CornerRectangle {
        objectName: "MarkGripBackground"
        anchors.fill: parent
        color: Theme.markGripColor
        topLeftRadius: Theme.markGripRadius
        bottomLeftRadius: Theme.markGripRadius
    }
    Rectangle {
        objectName: "MarkGripLine"
        x: Math.floor((root.width - width) / 2)
        y: Theme.markGripLineInset
        width: 1
        height: root.height - 2 * Theme.markGripLineInset
        color: "#FFFFFFFF"
    }

    DragHandler {
        id: drag
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        property real reported: 0
        onActiveChanged: {
            if (active) {
                reported = 0
            } else {
                root.dragCompleted()
            }
        }
        onTranslationChanged: {
            const step = translation.x - reported
            reported = translation.x
            if (step !== 0) {
                root.dragDelta(step)
            }
        }
    }
}
