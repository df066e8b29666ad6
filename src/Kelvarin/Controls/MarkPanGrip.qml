import QtQuick
import Kelvarin

// The drag grip at the left end of a mark, rounded on its left side, shown only while the
// pointer is over the mark. A drag is reported as a start at the press, horizontal steps and an
// end at the release.
Item {
    id: root

    // Whether the pointer is over the whole mark, not only over the grip.
    property bool markHovered: false

    signal dragStarted()
    // The horizontal distance moved, in pixels.
    signal dragDelta(real dx)
    signal dragCompleted()

    implicitWidth: Theme.markGripMinWidth
    implicitHeight: Theme.markHeaderHeight
    // A drag held past the mark's end keeps its grip.
    visible: markHovered || thumb.pressed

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

    // The thumb reports the pointer's distance from where it was pressed, in its own
    // coordinates; as the mark follows the pointer, each report is the step since the last.
    MyThumb {
        id: thumb
        objectName: "MarkGripThumb"
        anchors.fill: parent
        onDragStarted: root.dragStarted()
        onDragDelta: args => root.dragDelta(args.vector.x)
        onDragCompleted: root.dragCompleted()
    }
}
