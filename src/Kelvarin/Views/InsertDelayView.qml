import QtQuick
import Kelvarin
import Kelvarin.ViewModel

// The insert-delay dialog: the pause in milliseconds and the tracks it goes into.
Item {
    id: view

    required property InsertDelayViewModel viewModel
    DialogHelp.section: "dlg-insert-delay"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_InsertDelay_Delay") }
        NumericUpDown {
            objectName: "Delay"
            focus: true
            valueType: NumericUpDown.Int
            value: view.viewModel.delay
            onValueModified: value => view.viewModel.delay = value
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
