pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// A header that opens and closes the content below it. The header shows `text` with an arrow
// unless a whole `header` component replaces it; either way a click on it toggles.
ColumnLayout {
    id: expander

    property string text: ""
    property bool expanded: false
    property Component header: defaultHeader
    default property alias content: body.data

    spacing: 0

    Component {
        id: defaultHeader

        RowLayout {
            spacing: 6

            Label {
                text: expander.expanded ? "▾" : "▸"
                color: Theme.dialogForeground
            }
            Label {
                Layout.fillWidth: true
                text: expander.text
                color: Theme.dialogForeground
                font.bold: true
            }
        }
    }

    Item {
        objectName: "ExpanderHeader"
        Layout.fillWidth: true
        implicitWidth: headerLoader.implicitWidth
        implicitHeight: Math.max(Theme.expanderHeaderHeight, headerLoader.implicitHeight)

        Loader {
            id: headerLoader

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            sourceComponent: expander.header
        }

        TapHandler {
            onTapped: expander.expanded = !expander.expanded
        }
    }

    Item {
        id: body

        objectName: "ExpanderContent"
        Layout.fillWidth: true
        visible: expander.expanded
        implicitWidth: childrenRect.width
        implicitHeight: expander.expanded ? childrenRect.height : 0
    }
}
