import QtQuick
import QtQuick.Controls
import Kelvarin

// The waste-bin button of a mark's flyout.
Button {

    padding: Theme.markDeleteIconMargin
    HoverHandler { cursorShape: Qt.PointingHandCursor }
    background: Item {}

    contentItem: WasteBinIcon {
        objectName: "MarkDeleteGlyph"
        implicitWidth: Theme.markDeleteIconSize
        implicitHeight: Theme.markDeleteIconSize
        color: Theme.markDeleteForeground
    }
}
