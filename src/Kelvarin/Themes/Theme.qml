pragma Singleton
import QtQuick

// Colours and sizes of the views, kept in one place.
QtObject {
    readonly property color placeholderForeground: "#FFD3D3D3"
    readonly property int placeholderFontSize: 48
    readonly property int windowWidth: 1440
    readonly property int windowHeight: 900

    // Toasts; the kind lists are indexed by the toast kind (success, warning, error, information).
    readonly property int maxToasts: 3
    readonly property int toastWidth: 360
    readonly property int toastMargin: 16
    readonly property int toastSpacing: 8
    readonly property int toastPadding: 10
    readonly property int toastRadius: 6
    readonly property int toastIconSize: 22
    readonly property color toastBackground: "#FFFFFFFF"
    readonly property color toastForeground: "#FF202020"
    readonly property color toastIconForeground: "#FFFFFFFF"
    readonly property list<color> toastKindColors: ["#FF2E9D5B", "#FFE0A000", "#FFD64040", "#FF2F7BD9"]
    readonly property list<string> toastKindIcons: ["✓", "!", "✕", "i"]

    // The reference-video panel.
    readonly property color videoBackground: "#FF000000"
    readonly property color timecodeBackground: "#66000000"
    readonly property color timecodeForeground: "#FF7CFC00"
    readonly property color speedForeground: "#FFF0F8FF"
    readonly property int speedSelectorWidth: 80
    readonly property int speedSelectorHeight: 28
    readonly property color muteIconFill: "#FFFFFFFF"
    readonly property int volumeSliderWidth: 110
}
