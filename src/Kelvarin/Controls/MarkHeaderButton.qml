import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The flag of a time mark: filled with the mark's colour, rounded on its right side, showing
// the title in white, or "Unnamed" while the title is empty.
Button {
    id: control

    property string title
    property int markColor: MarkColors.Primary

    implicitWidth: Math.max(Theme.markHeaderMinWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.markHeaderHeight
    leftPadding: Theme.markHeaderHorizontalPadding
    rightPadding: Theme.markHeaderHorizontalPadding
    topPadding: Theme.markHeaderVerticalPadding
    bottomPadding: Theme.markHeaderVerticalPadding

    Behavior on opacity { NumberAnimation { duration: Theme.markHeaderTransitionMs } }
    Behavior on scale { NumberAnimation { duration: Theme.markHeaderTransitionMs } }

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    contentItem: Text {
        objectName: "MarkHeaderText"
        text: control.title.length === 0 ? qsTrId("LangRes_Unnamed") : control.title
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.markForeground
        font: control.font
    }

    background: CornerRectangle {
        objectName: "MarkHeaderBackground"
        color: Theme.markBrush(control.markColor)
        topRightRadius: Theme.markHeaderRadius
        bottomRightRadius: Theme.markHeaderRadius
    }
}
