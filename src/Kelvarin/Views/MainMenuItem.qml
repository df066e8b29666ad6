import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// A main-menu item running a view-model command with an optional parameter; enabled while
// the command exists and can execute. `gesture` is only shown: the hot keys live in MainMenu.
MenuItem {
    id: item

    property DelegateCommand command: null
    property var commandParameter: undefined
    property string gesture: ""

    function run() {
        if (item.command)
            item.command.execute(item.commandParameter);
    }

    enabled: item.command !== null && item.command.canExecute
    rightPadding: (gestureText.visible ? gestureText.implicitWidth + Theme.menuGestureSpacing : 0) + 12
    onTriggered: item.run()

    Label {
        id: gestureText

        objectName: "MenuItemGesture"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: item.gesture !== ""
        text: item.gesture
        opacity: Theme.menuGestureOpacity
        color: item.palette.windowText
    }
}
