import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The Y-offset dialog: the value added, the range, the tracks and, with overlaid tracks shown,
// whether they change too.
Item {
    id: view

    required property OffsetYViewModel viewModel
    DialogHelp.section: "dlg-offset-y"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_OffsetY_Offset") }
        NumericUpDown {
            objectName: "Offset"
            focus: true
            minimumWidth: 100
            emptyValue: 0
            value: view.viewModel.offset
            onValueModified: value => view.viewModel.offset = value
        }

        FormLabel { text: qsTrId("LangRes_OffsetY_Range") }
        RangeChoice {
            selectedRange: view.viewModel.isSelectedRange
            onChosen: selected => view.viewModel.isSelectedRange = selected
        }

        FormLabel { text: qsTrId("LangRes_TimeScale_Tracks") }
        TracksChoice {
            currentDataTrack: view.viewModel.currentDataTrack
            allDataTracks: view.viewModel.allDataTracks
            onChosen: current => {
                view.viewModel.currentDataTrack = current
                view.viewModel.allDataTracks = !current
            }
        }

        FormLabel {
            text: " "
            visible: view.viewModel.showOverlayOption
        }
        CheckBox {
            objectName: "IncludeOverlays"
            visible: view.viewModel.showOverlayOption
            text: qsTrId("LangRes_Overlay_IncludeInEdit")
            checked: view.viewModel.includeOverlays
            onToggled: view.viewModel.includeOverlays = checked
        }
    }
}
