import QtQuick

// One marker of the turntable dial: a dot at the top of a 152-high panel centred in the dial,
// the panel turned clockwise about its centre by `angle` degrees (0 at 12 o'clock).
Item {
    id: marker

    property real angle: 0
    property color dotColor: "red"

    anchors.centerIn: parent
    width: parent.width
    height: 152
    rotation: angle

    Rectangle {
        objectName: "Dot"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: 10
        height: 10
        radius: 5
        color: marker.dotColor
    }
}
