import QtQuick
import QtQuick.Controls
import Kelvarin

ApplicationWindow {
    objectName: "MainWindow"
    width: Theme.windowWidth
    height: Theme.windowHeight
    visible: true
    title: "Kelvarin"

    Item {
        objectName: "DataTracksRegion"
        anchors.fill: parent

        NoDataView {
            anchors.fill: parent
        }
    }
}
