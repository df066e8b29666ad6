import QtQuick
import Kelvarin
import Kelvarin.ViewModel

// The time-scale dialog: the new length in percent, the range and the tracks it applies to.
Item {
    id: view

    required property TimeScaleViewModel viewModel
    DialogHelp.section: "dlg-time-scale"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_TimeScale_Factor") }
        NumericUpDown {
            objectName: "ScalingFactor"
            focus: true
            minimumWidth: 100
            minimum: 1
            emptyValue: 100
            unit: "%"
            value: view.viewModel.scalingFactor
            onValueModified: value => view.viewModel.scalingFactor = value
        }

        FormLabel { text: qsTrId("LangRes_TimeScale_Range") }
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
    }
}
