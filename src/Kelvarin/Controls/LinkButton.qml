import QtQuick
import QtQuick.Controls
import Kelvarin

// A text link that opens its address in the system's web browser.
AbstractButton {
    id: link

    property string url: ""
    property int horizontalAlignment: Text.AlignLeft

    hoverEnabled: true
    onClicked: Qt.openUrlExternally(url)
    contentItem: Text {
        text: link.text
        color: Theme.linkColor
        font.underline: link.hovered
        horizontalAlignment: link.horizontalAlignment
        verticalAlignment: Text.AlignVCenter
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
