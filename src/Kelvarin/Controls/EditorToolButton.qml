import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// A button of the curve editor's tool bars. A command button runs its command and is enabled
// only while there is one that can execute and `allowed` holds; a button that runs none (a
// toggle, a drop-down) follows `allowed` alone. It never takes the keyboard focus: the editor's
// key bindings live on the editor root, which a click or a Tab must not leave.
ToolButton {
    id: button

    property DelegateCommand command: null
    property bool runsCommand: true
    property bool allowed: true
    // The dictionary key of the tooltip; the text follows a change of language.
    property string toolTipKey
    readonly property string toolTipText: toolTipKey.length > 0 ? qsTrId(toolTipKey) : ""
    property string iconPath
    property real iconAngle: 0
    property bool iconMirrorY: false

    focusPolicy: Qt.NoFocus
    enabled: allowed && (!runsCommand || (command !== null && command.canExecute))
    padding: 6
    onClicked: {
        if (command !== null) {
            command.execute()
        }
    }

    ToolTip.text: toolTipText
    ToolTip.visible: hovered && toolTipText.length > 0
    ToolTip.delay: 500

    contentItem: Item {
        implicitWidth: 16
        implicitHeight: 16

        ToolIcon {
            anchors.centerIn: parent
            path: button.iconPath
            angle: button.iconAngle
            mirrorY: button.iconMirrorY
            color: Theme.foreground
            opacity: button.enabled ? 1 : 0.4
        }
    }
}
