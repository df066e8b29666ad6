import QtQuick
import MessageBox.Views

// One dialog: the half-transparent mask over everything beneath, and the dialog box above it.
// The box takes the keyboard focus when it appears; Enter clicks the default button, Escape
// the cancel button.
FocusScope {
    id: layerView

    required property MessageLayer messageLayer
    required property Component boxTemplate

    objectName: "ThisMessageLayer"
    opacity: messageLayer.opacity

    Component.onCompleted: forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = layerView.messageLayer.clickDefault()
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = layerView.messageLayer.clickCancel()
        }
    }

    Rectangle {
        objectName: "Mask"
        anchors.fill: parent
        color: "#32000000"
        visible: layerView.messageLayer.viewModel.isMaskVisible

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: layerView.messageLayer.maskPressed()
        }
    }

    // The box comes from the application, made with this layer as its `messageLayer`.
    FocusScope {
        id: boxHost

        objectName: "MessageLayerRootContentControl"
        anchors.fill: parent
        focus: true

        Component.onCompleted: layerView.boxTemplate.createObject(boxHost, {
            messageLayer: layerView.messageLayer,
            focus: true
        })
    }
}
