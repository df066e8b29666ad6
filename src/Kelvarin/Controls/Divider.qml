import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// A thin line between groups of a form or panel, optionally with a caption in its middle.
Item {
    id: divider

    property string text: ""

    Layout.fillWidth: true
    Layout.columnSpan: 2
    implicitWidth: caption.visible ? caption.implicitWidth + 40 : 40
    implicitHeight: Math.max(1, caption.visible ? caption.implicitHeight : 1)

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 1
        color: Theme.dividerColor
    }

    Label {
        id: caption

        anchors.centerIn: parent
        visible: divider.text !== ""
        text: divider.text
        leftPadding: 8
        rightPadding: 8
        color: Theme.dialogForeground
        background: Rectangle { color: Theme.dialogBackground }
    }
}
