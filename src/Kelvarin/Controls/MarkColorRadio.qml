import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// One colour choice of a mark's flyout: a disc in the colour; the current colour carries a
// white dot that fades in and out.
RadioButton {
    id: control

    // The MarkColors value this button stands for.
    property int markColor: MarkColors.Primary
    // The colour's name, as the mark reads it back.
    readonly property string tag: ["Primary", "Secondary", "Tertiary", "Information", "Success", "Warning", "Danger"][markColor] ?? ""

    // The dot of the colour a flyout opens with is there at once; later changes fade.
    property bool fades: false

    Timer {
        running: true
        interval: 0
        onTriggered: control.fades = true
    }

    padding: 0
    implicitWidth: Theme.markRadioDiscSize
    implicitHeight: Theme.markRadioHeight

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    contentItem: Item {}
    background: Item {}
    indicator: Item {
        width: control.width
        height: Theme.markRadioHeight

        Rectangle {
            objectName: "MarkRadioDisc"
            anchors.centerIn: parent
            width: Theme.markRadioDiscSize
            height: width
            radius: width / 2
            color: Theme.markBrush(control.markColor)
        }
        Rectangle {
            objectName: "MarkRadioDot"
            anchors.centerIn: parent
            width: Theme.markRadioDotSize
            height: width
            radius: width / 2
            color: "#FFFFFFFF"
            opacity: control.checked ? 1 : 0

            Behavior on opacity {
                enabled: control.fades
                NumberAnimation { duration: Theme.markRadioFadeMs; easing.type: Easing.InOutQuart }
            }
        }
    }
}
