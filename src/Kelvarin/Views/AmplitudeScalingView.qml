import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The amplitude-scaling dialog: the values in percent of the old, the range, the tracks and,
// with overlaid tracks shown, whether they change too.
Item {
    id: view

    required property AmplitudeScalingViewModel viewModel
    DialogHelp.section: "dlg-amplitude-scaling"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_AmpScaling_Factor") }
        NumericUpDown {
            objectName: "ScalingFactor"
            focus: true
            minimumWidth: 100
            minimum: 0
            emptyValue: 100
            unit: "%"
            value: view.viewModel.scalingFactor
            onValueModified: value => view.viewModel.scalingFactor = value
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
