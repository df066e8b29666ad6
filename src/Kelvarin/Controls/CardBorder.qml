import QtQuick
import Kelvarin

// A card around grouped content: always with `shadow`, or only while the pointer is over it
// with `hover`.
Item {
    id: root

    property bool shadow: false
    property bool hover: false
    readonly property bool carded: shadow || (hover && pointer.hovered)
    default property alias content: body.data

    HoverHandler { id: pointer }

    Rectangle {
        x: 1
        y: 2
        width: root.width
        height: root.height
        radius: Theme.cardRadius
        color: Theme.cardShadow
        visible: root.carded
    }
    Rectangle {
        id: body
        anchors.fill: parent
        radius: Theme.cardRadius
        color: root.carded ? Theme.cardBackground : "transparent"
        border.width: root.carded ? 1 : 0
        border.color: Theme.cardBorder
    }
}
