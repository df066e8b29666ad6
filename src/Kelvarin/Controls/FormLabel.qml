import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// The label of one form row, left of its field; a required field gets a marker after the text.
Label {
    id: label

    property bool required: false

    Layout.fillWidth: true
    // A narrow form squeezes its fields, never its labels.
    Layout.minimumWidth: implicitWidth
    Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
    color: Theme.dialogForeground
    textFormat: Text.PlainText
    rightPadding: required ? marker.implicitWidth + 2 : 0

    Text {
        id: marker

        objectName: "RequiredMarker"
        visible: label.required
        x: label.contentWidth + 2
        anchors.verticalCenter: parent.verticalCenter
        text: "*"
        color: Theme.formRequiredMarker
        font: label.font
    }
}
