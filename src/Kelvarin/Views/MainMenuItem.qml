import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// A main-menu item running a view-model command with an optional parameter; enabled while
// the command exists and can execute. `gesture` is only shown: the hot keys live in MainMenu.
// A check item shows `isChecked`, which the view model owns: a click runs the command and
// leaves the mark to follow the view model rather than flipping it on its own. (Not named
// `checkState`: the style's indicator reads that name as the tri-state value and would never
// draw the mark.)
MenuItem {
    id: item

    property DelegateCommand command: null
    property var commandParameter: undefined
    property string gesture: ""
    property bool isChecked: false

    function run() {
        if (item.command)
            item.command.execute(item.commandParameter);
    }

    enabled: item.command !== null && item.command.canExecute
    checked: item.isChecked
    rightPadding: (gestureText.visible ? gestureText.implicitWidth + Theme.menuGestureSpacing : 0) + 12
    onTriggered: {
        item.run();
        item.checked = Qt.binding(() => item.isChecked);
    }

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
