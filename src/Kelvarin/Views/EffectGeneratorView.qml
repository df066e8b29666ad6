import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The waveform dialog: the kind, its duration, amplitude, frequency and decay, and how it is
// placed into the track. The kind's own switches take care of their exclusivity in the view
// model; a radio only says which one the user chose.
Item {
    id: view

    required property EffectGeneratorViewModel viewModel
    DialogHelp.section: "dlg-waveform"

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_Waveform_Kind") }
        RowLayout {
            spacing: 16

            RadioButton {
                objectName: "IsSine"
                text: qsTrId("LangRes_Waveform_Sine")
                checked: view.viewModel.isSine
                onToggled: view.viewModel.isSine = true
            }
            RadioButton {
                objectName: "IsSquare"
                text: qsTrId("LangRes_Waveform_Square")
                checked: view.viewModel.isSquare
                onToggled: view.viewModel.isSquare = true
            }
            RadioButton {
                objectName: "IsTriangle"
                text: qsTrId("LangRes_Waveform_Triangle")
                checked: view.viewModel.isTriangle
                onToggled: view.viewModel.isTriangle = true
            }
            RadioButton {
                objectName: "IsRamp"
                text: qsTrId("LangRes_Waveform_Ramp")
                checked: view.viewModel.isRamp
                onToggled: view.viewModel.isRamp = true
            }
            RadioButton {
                objectName: "IsNoise"
                text: qsTrId("LangRes_Waveform_Noise")
                checked: view.viewModel.isNoise
                onToggled: view.viewModel.isNoise = true
            }
            RadioButton {
                objectName: "IsImpulse"
                text: qsTrId("LangRes_Waveform_Impulse")
                checked: view.viewModel.isImpulse
                onToggled: view.viewModel.isImpulse = true
            }
        }

        FormLabel { text: qsTrId("LangRes_Waveform_Duration") }
        NumericUpDown {
            objectName: "DurationMs"
            focus: true
            valueType: NumericUpDown.Int
            minimumWidth: 120
            minimum: 10
            step: 100
            emptyValue: 1000
            unit: "ms"
            value: view.viewModel.durationMs
            onValueModified: value => view.viewModel.durationMs = value
        }

        FormLabel { text: qsTrId("LangRes_Waveform_Amplitude") }
        NumericUpDown {
            objectName: "Amplitude"
            minimumWidth: 120
            emptyValue: 0
            value: view.viewModel.amplitude
            onValueModified: value => view.viewModel.amplitude = value
        }

        FormLabel { text: qsTrId("LangRes_Waveform_Frequency") }
        NumericUpDown {
            objectName: "FrequencyHz"
            enabled: view.viewModel.usesFrequency
            minimumWidth: 120
            minimum: 0.01
            step: 0.5
            emptyValue: 1
            unit: "Hz"
            value: view.viewModel.frequencyHz
            onValueModified: value => view.viewModel.frequencyHz = value
        }

        FormLabel { text: qsTrId("LangRes_Waveform_Decay") }
        NumericUpDown {
            objectName: "DecaySeconds"
            enabled: view.viewModel.usesDecay
            minimumWidth: 120
            minimum: 0.01
            step: 0.1
            emptyValue: 0.5
            unit: "s"
            value: view.viewModel.decaySeconds
            onValueModified: value => view.viewModel.decaySeconds = value
        }

        FormLabel { text: qsTrId("LangRes_Waveform_Mode") }
        RowLayout {
            spacing: Theme.formScopeSpacing

            RadioButton {
                objectName: "IsOverwrite"
                text: qsTrId("LangRes_Waveform_Overwrite")
                checked: view.viewModel.isOverwrite
                onToggled: view.viewModel.isOverwrite = true
            }
            RadioButton {
                objectName: "IsInsert"
                text: qsTrId("LangRes_Waveform_Insert")
                checked: view.viewModel.isInsert
                onToggled: view.viewModel.isInsert = true
            }
            RadioButton {
                id: addRadio

                objectName: "IsAdd"
                text: qsTrId("LangRes_Waveform_Add")
                checked: view.viewModel.isAdd
                onToggled: view.viewModel.isAdd = true
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.text: qsTrId("LangRes_Waveform_AddTip")
            }
        }
    }
}
