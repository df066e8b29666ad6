import QtQuick
import QtQuick.Controls
import Kelvarin

// A heading of a dialog or panel, level 1 (largest) to 6.
Label {
    property int level: 1

    font.pixelSize: Theme.titleFontSizes[Math.max(1, Math.min(6, level)) - 1]
    font.bold: true
    color: Theme.foreground
}
