import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// The tracks row of a tool dialog: the open track or every track, one exclusive pair. A choice
// raises `chosen` with whether the open track alone is meant; the owner writes the chosen
// property and false into the other, since Qt unchecks the other radio without a signal.
RowLayout {
    id: row

    required property bool currentDataTrack
    required property bool allDataTracks

    signal chosen(bool currentDataTrack)

    spacing: Theme.formScopeSpacing

    RadioButton {
        objectName: "CurrentDataTrack"
        text: qsTrId("LangRes_TimeScale_CurrentTrack")
        checked: row.currentDataTrack
        onToggled: row.chosen(true)
    }
    RadioButton {
        objectName: "AllDataTracks"
        text: qsTrId("LangRes_TimeScale_AllTracks")
        checked: row.allDataTracks
        onToggled: row.chosen(false)
    }
}
