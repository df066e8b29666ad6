import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The track-math dialog: the source track, the operation and its factor k, with a note on what
// the result does to the open track.
Item {
    id: view

    required property TrackMathViewModel viewModel
    DialogHelp.section: "dlg-track-math"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent
        implicitWidth: Math.max(Theme.trackMathMinWidth, implicitContentWidth)

        FormLabel { text: qsTrId("LangRes_TrackMath_Source") }
        ComboBox {
            objectName: "Source"
            Layout.fillWidth: true
            focus: true
            model: view.viewModel.sources
            valueRole: "modelData"
            currentIndex: indexOfValue(view.viewModel.selectedSource)
            displayText: view.viewModel.selectedSource ? view.viewModel.selectedSource.name : ""
            onActivated: view.viewModel.selectedSource = currentValue as OverlayChoice
            delegate: ItemDelegate {
                required property OverlayChoice modelData

                width: ListView.view.width
                text: modelData.name
            }
        }

        FormLabel { text: qsTrId("LangRes_TrackMath_Operation") }
        ColumnLayout {
            spacing: 4

            RadioButton {
                objectName: "IsCopy"
                text: qsTrId("LangRes_TrackMath_Copy")
                checked: view.viewModel.isCopy
                onToggled: view.viewModel.isCopy = true
            }
            RadioButton {
                objectName: "IsAdd"
                text: qsTrId("LangRes_TrackMath_Add")
                checked: view.viewModel.isAdd
                onToggled: view.viewModel.isAdd = true
            }
            RadioButton {
                objectName: "IsScale"
                text: qsTrId("LangRes_TrackMath_Scale")
                checked: view.viewModel.isScale
                onToggled: view.viewModel.isScale = true
            }
        }

        FormLabel { text: qsTrId("LangRes_TrackMath_Factor") }
        NumericUpDown {
            objectName: "Factor"
            enabled: view.viewModel.usesFactor
            minimumWidth: 120
            step: 0.1
            emptyValue: 1
            value: view.viewModel.factor
            onValueModified: value => view.viewModel.factor = value
        }

        Label {
            objectName: "ResultNote"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.noteMaxWidth
            visible: view.viewModel.usesFactor
            opacity: Theme.noteOpacity
            wrapMode: Text.Wrap
            color: Theme.dialogForeground
            text: qsTrId("LangRes_TrackMath_ResultNote")
        }
    }
}
