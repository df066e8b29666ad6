import QtQuick
import Kelvarin

// Fills the data-tracks area while no project is open.
Item {
    Text {
        objectName: "NoDataText"
        anchors.centerIn: parent
        text: "No Data"
        font.family: FontFamilies.cjk
        font.pixelSize: Theme.placeholderFontSize
        color: Theme.placeholderForeground
    }
}
