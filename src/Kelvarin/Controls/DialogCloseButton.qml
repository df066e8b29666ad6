import QtQuick
import QtQuick.Controls
import Kelvarin

// The close cross of a message box: the letter X on no background.
Button {
    id: control

    text: "X"
    contentItem: Text {
        text: control.text
        font: control.font
        color: Theme.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Item {}
}
