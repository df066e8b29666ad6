pragma Singleton
import QtQuick
import Kelvarin

// Colours and sizes of the views, kept in one place. The named resources of the application
// come from ThemeResources and follow its light or dark variant.
QtObject {
    readonly property color brandColor: ThemeResources.brandColor
    readonly property color curveCoreBackground: ThemeResources.curveCoreBackground
    readonly property color markBarColor: ThemeResources.markBarColor
    readonly property color markBarBackground: ThemeResources.markBarBackground
    readonly property color foreground: ThemeResources.foreground
    readonly property real menuFlyoutMaxHeight: ThemeResources.menuFlyoutMaxHeight

    // The brush of a mark colour (MarkColors).
    function markBrush(color: int): color {
        return ThemeResources.markBrush(color)
    }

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
}
