import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// The range row of a tool dialog: the selected range or the entire track, one exclusive pair.
// The entire-track radio shows the negation of `selectedRange`; a choice raises `chosen` with
// the new `selectedRange`, since Qt unchecks the other radio without a signal of its own.
RowLayout {
    id: row

    required property bool selectedRange

    signal chosen(bool selectedRange)

    spacing: Theme.formScopeSpacing

    RadioButton {
        objectName: "SelectedRange"
        text: qsTrId("LangRes_OffsetY_SelectedRange")
        checked: row.selectedRange
        onToggled: row.chosen(true)
    }
    RadioButton {
        objectName: "EntireDataTrack"
        text: qsTrId("LangRes_OffsetY_EntireTrack")
        checked: !row.selectedRange
        onToggled: row.chosen(false)
    }
}
