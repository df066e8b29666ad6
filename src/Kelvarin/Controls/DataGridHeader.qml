import QtQuick
import QtQuick.Controls
import Kelvarin

// A DataGrid column's header: its text and, at its right edge, a handle that resizes the column
// as it is dragged. Columns can neither be reordered nor sorted.
Rectangle {
    id: header

    required property DataGridColumn column
    property bool gridLine: true

    readonly property real wantedWidth: label.implicitWidth + 2 * Theme.dataGridCellPadding

    color: Theme.dataGridHeaderBackground
    onWantedWidthChanged: if (wantedWidth > column.autoWidth) column.autoWidth = wantedWidth
    Component.onCompleted: if (wantedWidth > column.autoWidth) column.autoWidth = wantedWidth

    Label {
        id: label

        x: Theme.dataGridCellPadding
        width: parent.width - 2 * Theme.dataGridCellPadding
        anchors.verticalCenter: parent.verticalCenter
        text: header.column.header
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.dialogForeground
        font.bold: true
    }

    Rectangle {
        visible: header.gridLine
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.dataGridLine
    }

    MouseArea {
        objectName: "DataGridResizeHandle"

        property real startX
        property real startWidth

        x: parent.width - width / 2
        width: Theme.dataGridResizeHandleWidth
        height: parent.height
        z: 1
        cursorShape: Qt.SizeHorCursor
        preventStealing: true
        onPressed: mouse => {
            startX = mapToItem(null, mouse.x, 0).x;
            startWidth = header.width;
        }
        onPositionChanged: mouse => {
            if (pressed) {
                const dragged = mapToItem(null, mouse.x, 0).x - startX;
                header.column.userWidth = Math.max(header.column.minimumWidth, startWidth + dragged);
            }
        }
    }
}
