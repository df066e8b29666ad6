pragma ComponentBehavior: Bound

import QtQuick
import MessageBox.Views

// The viewer's dialogs over the main view, each as a layer; later dialogs lie above earlier
// ones. While a dialog is open the overlay takes every press, wheel and hover over the view
// beneath, also where a dialog hides its mask.
Item {
    id: viewerOverlay

    required property MessageBoxViewer viewer
    // The dialog box, made for each layer with the layer as its `layer`.
    required property Component boxTemplate

    objectName: "ThisMessageBoxViewer"
    visible: viewer.isVisible

    Component.onCompleted: viewer.attachOverlay(viewerOverlay)
    Component.onDestruction: viewer.detachOverlay(viewerOverlay)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    Repeater {
        objectName: "LayersPanel"
        model: viewerOverlay.viewer.layers

        // Each row's `messageLayer` is the layer's required property.
        MessageLayerView {
            boxTemplate: viewerOverlay.boxTemplate
            width: viewerOverlay.width
            height: viewerOverlay.height
        }
    }
}
