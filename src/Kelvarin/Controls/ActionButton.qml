import QtQuick
import QtQuick.Controls
import Kelvarin

// A button that can stand for the default or a warning action, anywhere in the program: those
// two are drawn solid, the warning in the warning colours (winning over the default's blue),
// every other keeps the light look.
Button {
    id: control

    property bool isDefault: false
    property bool warning: false
    readonly property bool solid: isDefault || warning
    // What the button shows; `text` may carry "&" mnemonic markers, the caption shows as written.
    property string caption: text

    contentItem: Text {
        text: control.caption
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.warning ? Theme.warningButtonForeground
            : control.solid ? Theme.solidButtonForeground : Theme.lightButtonForeground
        opacity: control.enabled ? 1 : 0.5
    }

    background: Rectangle {
        radius: Theme.dialogButtonRadius
        color: {
            const base = control.warning ? Theme.warningButtonBackground
                : control.solid ? Theme.solidButtonBackground : Theme.lightButtonBackground
            return control.down ? Qt.darker(base, 1.15) : control.hovered ? Qt.lighter(base, 1.05) : base
        }
        border.width: control.solid ? 0 : 1
        border.color: Theme.lightButtonBorder
        opacity: control.enabled ? 1 : 0.5
    }
}
