import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The smoothing dialog: the filter with its cut-off or window, the range and, with overlaid
// tracks shown, whether they are filtered too. The filter's two switches are one choice in the
// view model, so a radio only says which one the user chose.
Item {
    id: view

    required property SmoothViewModel viewModel
    DialogHelp.section: "dlg-smooth"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_Smooth_Kind") }
        RowLayout {
            spacing: Theme.formScopeSpacing

            RadioButton {
                objectName: "IsButterworth"
                text: qsTrId("LangRes_Smooth_Butterworth")
                checked: view.viewModel.isButterworth
                onToggled: view.viewModel.isButterworth = true
            }
            RadioButton {
                objectName: "IsMovingAverage"
                text: qsTrId("LangRes_Smooth_MovingAverage")
                checked: view.viewModel.isMovingAverage
                onToggled: view.viewModel.isMovingAverage = true
            }
        }

        FormLabel { text: qsTrId("LangRes_Smooth_Cutoff") }
        NumericUpDown {
            objectName: "CutoffHz"
            focus: true
            enabled: view.viewModel.isButterworth
            minimumWidth: 100
            minimum: 0.1
            maximum: 49
            step: 0.5
            emptyValue: 5
            value: view.viewModel.cutoffHz
            onValueModified: value => view.viewModel.cutoffHz = value
        }

        FormLabel { text: qsTrId("LangRes_Smooth_Window") }
        NumericUpDown {
            objectName: "WindowSize"
            enabled: view.viewModel.isMovingAverage
            valueType: NumericUpDown.Int
            minimumWidth: 100
            minimum: 3
            maximum: 201
            step: 2
            emptyValue: 5
            value: view.viewModel.windowSize
            onValueModified: value => view.viewModel.windowSize = value
        }

        FormLabel { text: qsTrId("LangRes_OffsetY_Range") }
        RangeChoice {
            selectedRange: view.viewModel.isSelectedRange
            onChosen: selected => view.viewModel.isSelectedRange = selected
        }

        FormLabel {
            text: " "
            visible: view.viewModel.hasOverlays
        }
        CheckBox {
            objectName: "IncludeOverlays"
            visible: view.viewModel.hasOverlays
            text: qsTrId("LangRes_Overlay_IncludeInEdit")
            checked: view.viewModel.includeOverlays
            onToggled: view.viewModel.includeOverlays = checked
        }
    }
}
