import QtQuick
import QtQuick.Controls
import Kelvarin

// Shown by the application once start-up is complete.
ApplicationWindow {
    objectName: "MainWindow"
    width: Theme.windowWidth
    height: Theme.windowHeight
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

    ToastHost {
        objectName: "WindowToastHost"
        anchors.fill: parent
        maxItems: Theme.maxToasts
    }
}
