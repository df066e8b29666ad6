import QtQuick.Layouts
import Kelvarin

// An action button of a message box: at least 90 wide with 15 around it in its row, its text
// centred; the default and the warning action are drawn solid.
ActionButton {
    Layout.margins: Theme.dialogButtonMargin
    Layout.minimumWidth: Theme.dialogButtonMinWidth
    implicitWidth: Math.max(Theme.dialogButtonMinWidth, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: Theme.dialogButtonHorizontalPadding
    rightPadding: Theme.dialogButtonHorizontalPadding
    topPadding: Theme.dialogButtonVerticalPadding
    bottomPadding: Theme.dialogButtonVerticalPadding
}
