import QtQuick
import QtQuick.Controls
import Kelvarin

// The title bar's three-state theme toggle: each click moves the requested theme variant on,
// System → Light → Dark → System.
ToolButton {
    id: toggle

    objectName: "ThemeToggleButton"
    focusPolicy: Qt.NoFocus
    font.pixelSize: 16
    text: ThemeResources.requestedVariant === ThemeResources.Light ? "☀"
        : ThemeResources.requestedVariant === ThemeResources.Dark ? "☾" : "◐"
    onClicked: {
        ThemeResources.requestedVariant = ThemeResources.requestedVariant === ThemeResources.System
            ? ThemeResources.Light
            : ThemeResources.requestedVariant === ThemeResources.Light ? ThemeResources.Dark : ThemeResources.System
    }
}
