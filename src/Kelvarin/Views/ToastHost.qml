pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvarin

// The window's toasts, newest lowest, in the bottom right corner: each with its kind's icon,
// its message and a close button. Publishes its manager as the window's toast manager.
Item {
    id: host

    property alias maxItems: toastManager.maxItems
    property alias lifetimeMs: toastManager.lifetimeMs
    readonly property ToastManager manager: toastManager

    ToastManager {
        id: toastManager
    }

    Component.onCompleted: toastManager.publish()

    Column {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.toastMargin
        spacing: Theme.toastSpacing

        Repeater {
            model: toastManager.model

            delegate: Rectangle {
                id: toast

                required property int index
                required property string message
                required property int kind

                objectName: "Toast"
                width: Theme.toastWidth
                height: content.implicitHeight + 2 * Theme.toastPadding
                radius: Theme.toastRadius
                color: Theme.toastBackground
                border.color: Theme.toastKindColors[kind]
                border.width: 1

                Row {
                    id: content

                    x: Theme.toastPadding
                    y: Theme.toastPadding
                    width: parent.width - 2 * Theme.toastPadding
                    spacing: Theme.toastPadding

                    Rectangle {
                        width: Theme.toastIconSize
                        height: Theme.toastIconSize
                        radius: width / 2
                        color: Theme.toastKindColors[toast.kind]
                        anchors.verticalCenter: parent.verticalCenter

                        Text {
                            objectName: "ToastIcon"
                            anchors.centerIn: parent
                            text: Theme.toastKindIcons[toast.kind]
                            color: Theme.toastIconForeground
                            font.bold: true
                        }
                    }

                    Text {
                        objectName: "ToastMessage"
                        width: content.width - Theme.toastIconSize - closeButton.width - 2 * content.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: toast.message
                        wrapMode: Text.Wrap
                        color: Theme.toastForeground
                    }

                    ToolButton {
                        id: closeButton

                        objectName: "ToastCloseButton"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "✕"
                        onClicked: toastManager.close(toast.index)
                    }
                }
            }
        }
    }
}
