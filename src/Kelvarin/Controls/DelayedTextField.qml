import QtQuick
import QtQuick.Controls
import Kelvarin

// A one-line text box whose text reaches its owner through `committed` once the user has
// stopped typing for `delay` ms, or at once on Enter or focus loss (Enter then still reaches the
// dialog's default button). `error`, when not empty, outlines the box in the danger colour and
// is its tool tip.
TextField {
    id: box

    property string value
    property int delay: 700
    property string error
    property real leftRadius: 3
    property real rightRadius: 3

    signal committed(string text)

    function flush() { writeBack.flush(); }

    text: value
    selectByMouse: true
    color: Theme.dialogForeground
    placeholderTextColor: Theme.inputDisabledForeground
    ToolTip.visible: error.length > 0 && hovered
    ToolTip.text: error
    Keys.onReturnPressed: event => { writeBack.flush(); event.accepted = false; }
    Keys.onEnterPressed: event => { writeBack.flush(); event.accepted = false; }

    background: Item {
        implicitWidth: 120
        implicitHeight: Theme.numericHeight

        CornerRectangle {
            anchors.fill: parent
            color: box.error.length > 0 ? Theme.inputErrorBorder
                 : box.activeFocus ? Theme.inputFocusBorder : Theme.inputBorder
            topLeftRadius: box.leftRadius
            bottomLeftRadius: box.leftRadius
            topRightRadius: box.rightRadius
            bottomRightRadius: box.rightRadius
        }
        CornerRectangle {
            objectName: "DelayedTextFieldFill"
            anchors.fill: parent
            anchors.margins: box.error.length > 0 || box.activeFocus ? 2 : 1
            color: Theme.inputBackground
            topLeftRadius: Math.max(0, box.leftRadius - 1)
            bottomLeftRadius: Math.max(0, box.leftRadius - 1)
            topRightRadius: Math.max(0, box.rightRadius - 1)
            bottomRightRadius: Math.max(0, box.rightRadius - 1)
        }
    }

    DelayedWriteBack {
        id: writeBack

        field: box
        value: box.value
        interval: box.delay
        onCommit: text => box.committed(text)
    }
}
