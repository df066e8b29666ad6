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
    // Replaces the default header (arrow and text) when set.
    property Component header: null
    default property alias content: body.data

    // The user opened or closed it (not raised when `expanded` is set from outside). An owner
    // that binds `expanded` writes the value back here; the binding then stays in place.
    signal toggled(bool expanded)

    spacing: 0

    Item {
        objectName: "ExpanderHeader"
        Layout.fillWidth: true
        implicitWidth: expander.header ? headerLoader.implicitWidth : defaultHeader.implicitWidth
        implicitHeight: Math.max(Theme.expanderHeaderHeight,
                                 expander.header ? headerLoader.implicitHeight : defaultHeader.implicitHeight)

        RowLayout {
            id: defaultHeader

            objectName: "ExpanderDefaultHeader"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            visible: !expander.header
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

        Loader {
            id: headerLoader

            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            active: expander.header !== null
            sourceComponent: expander.header
        }

        TapHandler {
            onTapped: {
                const wanted = !expander.expanded
                expander.toggled(wanted)
                // Set here only when no owner's binding has followed, since the assignment
                // would replace that binding.
                if (expander.expanded !== wanted) {
                    expander.expanded = wanted
                }
            }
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
