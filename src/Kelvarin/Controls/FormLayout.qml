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
    // Text colours are given per group: a colour set for all groups at once could be bound after
    // the disabled one and overwrite it, and disabled controls would look enabled.
    palette {
        window: Theme.inputOutlineBase
        base: Theme.inputBackground
        button: Theme.inputBackground
        mid: Theme.inputBorder
        dark: Theme.inputBorder
        highlight: Theme.inputFocusBorder

        active {
            windowText: Theme.dialogForeground
            text: Theme.dialogForeground
            buttonText: Theme.dialogForeground
        }
        inactive {
            windowText: Theme.dialogForeground
            text: Theme.dialogForeground
            buttonText: Theme.dialogForeground
        }
        disabled {
            windowText: Theme.inputDisabledForeground
            text: Theme.inputDisabledForeground
            buttonText: Theme.inputDisabledForeground
        }
    }

    contentItem: grid

    GridLayout {
        id: grid

        columns: 2
        columnSpacing: Theme.formColumnSpacing
        rowSpacing: Theme.formRowSpacing
    }
}
