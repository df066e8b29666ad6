import QtQuick
import QtQuick.Controls
import Kelvarin
import MessageBox.Views

// Shown by the application once start-up is complete.
ApplicationWindow {
    objectName: "MainWindow"
    width: Theme.windowWidth
    height: Theme.windowHeight
    // Centred on its screen at start.
    x: (Screen.desktopAvailableWidth - width) / 2
    y: (Screen.desktopAvailableHeight - height) / 2
    visible: false
    title: "Kelvarin"

    Item {
        objectName: "DataTracksRegion"
        anchors.fill: parent

        RegionHost {
            objectName: "DataTracksViewRegion"
            regionName: "DataTracksViewRegion"
            anchors.fill: parent
        }
    }

    // Dialogs lie over the whole view; toasts stay visible above them.
    MessageBoxViewerOverlay {
        anchors.fill: parent
        viewer: MessageBoxViewer
        boxTemplate: Component {
            MessageBoxControl {}
        }
    }

    ToastHost {
        objectName: "WindowToastHost"
        anchors.fill: parent
        maxItems: Theme.maxToasts
    }
}
