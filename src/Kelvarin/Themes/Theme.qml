pragma Singleton
import QtQuick

// Colours and sizes of the views, kept in one place.
QtObject {
    readonly property color placeholderForeground: "#FFD3D3D3"
    readonly property int placeholderFontSize: 48
    readonly property int windowWidth: 1440
    readonly property int windowHeight: 900
}
