import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// A labelled form of a dialog or panel: children come in pairs, a FormLabel and its field, so
// the labels stand in one column left of their fields. The label column takes the spare width.
// The form also gives the controls inside it the theme's colours, light or dark.
Control {
    id: form

    default property alias rows: grid.data
    property alias columnSpacing: grid.columnSpacing
    property alias rowSpacing: grid.rowSpacing

    padding: 0
    palette.window: Theme.inputOutlineBase
    palette.windowText: Theme.dialogForeground
    palette.text: Theme.dialogForeground
    palette.base: Theme.inputBackground
    palette.button: Theme.inputBackground
    palette.buttonText: Theme.dialogForeground
    palette.mid: Theme.inputBorder
    palette.dark: Theme.inputBorder
    palette.highlight: Theme.inputFocusBorder
    palette.disabled.text: Theme.inputDisabledForeground
    palette.disabled.buttonText: Theme.inputDisabledForeground

    contentItem: grid

    GridLayout {
        id: grid

        columns: 2
        columnSpacing: Theme.formColumnSpacing
        rowSpacing: Theme.formRowSpacing
    }
}
