import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// An action button of a message box: at least 90 wide with 15 around it in its row. The
// default and the warning action are drawn solid; the others keep the light look.
Button {
    id: control

    property bool isDefault: false
    property bool warning: false
    readonly property bool solid: isDefault || warning

    Layout.margins: Theme.dialogButtonMargin
    Layout.minimumWidth: Theme.dialogButtonMinWidth
    implicitWidth: Math.max(Theme.dialogButtonMinWidth, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: Theme.dialogButtonHorizontalPadding
    rightPadding: Theme.dialogButtonHorizontalPadding
    topPadding: Theme.dialogButtonVerticalPadding
    bottomPadding: Theme.dialogButtonVerticalPadding

    contentItem: Text {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.solid ? Theme.solidButtonForeground : Theme.foreground
        opacity: control.enabled ? 1 : 0.5
    }

    background: Rectangle {
        objectName: "DialogButtonBackground"
        radius: Theme.dialogButtonRadius
        color: {
            const base = control.solid ? Theme.solidButtonBackground : Theme.lightButtonBackground
            return control.down ? Qt.darker(base, 1.15) : control.hovered ? Qt.lighter(base, 1.05) : base
        }
        border.width: control.solid ? 0 : 1
        border.color: Theme.lightButtonBorder
        opacity: control.enabled ? 1 : 0.5
    }
}
