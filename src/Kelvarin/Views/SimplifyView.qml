import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The convert-to-control-points dialog: the detail preset, what the current settings give
// (points kept, deviations) and, folded away, the algorithm and the stopping rule. While a long
// search runs, a busy indicator stands by the figures; the boxes stay usable.
Item {
    id: view

    required property SimplifyViewModel viewModel
    DialogHelp.section: "dlg-simplify"

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column

        anchors.fill: parent
        spacing: 12

        FormLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: Theme.simplifyMinWidth

            FormLabel { text: qsTrId("LangRes_Simplify_Detail") }
            RowLayout {
                spacing: 20

                RadioButton {
                    objectName: "IsLow"
                    text: qsTrId("LangRes_Simplify_DetailLow")
                    checked: view.viewModel.isLow
                    onToggled: view.viewModel.isLow = checked
                }
                RadioButton {
                    objectName: "IsMedium"
                    text: qsTrId("LangRes_Simplify_DetailMedium")
                    checked: view.viewModel.isMedium
                    onToggled: view.viewModel.isMedium = checked
                }
                RadioButton {
                    objectName: "IsHigh"
                    text: qsTrId("LangRes_Simplify_DetailHigh")
                    checked: view.viewModel.isHigh
                    onToggled: view.viewModel.isHigh = checked
                }
                Label {
                    objectName: "IsCustom"
                    Layout.alignment: Qt.AlignVCenter
                    visible: view.viewModel.isCustom
                    opacity: Theme.noteOpacity
                    color: Theme.dialogForeground
                    text: qsTrId("LangRes_Simplify_DetailCustom")
                }
            }

            FormLabel { text: qsTrId("LangRes_Simplify_ResultCount") }
            RowLayout {
                spacing: 8

                Label {
                    objectName: "ResultLine"
                    color: Theme.dialogForeground
                    textFormat: Text.PlainText
                    text: view.viewModel.resultCount + " " + " / " + " " + view.viewModel.sourceCount + " " + " (" + " "
                          + Number(view.viewModel.compressionPercent).toLocaleString(Qt.locale(), "f", 1) + " " + "%)"
                }
                BusyIndicator {
                    objectName: "ComputingIndicator"
                    Layout.preferredWidth: Theme.busyIndicatorSize
                    Layout.preferredHeight: Theme.busyIndicatorSize
                    running: view.viewModel.isComputing
                    visible: running
                }
            }

            FormLabel { text: qsTrId("LangRes_Simplify_MaxError") }
            Label {
                objectName: "MaxError"
                color: Theme.dialogForeground
                text: Number(view.viewModel.maxErrorPercent).toLocaleString(Qt.locale(), "f", 2) + " %"
            }

            FormLabel { text: qsTrId("LangRes_Simplify_PeakError") }
            Label {
                objectName: "PeakError"
                color: Theme.dialogForeground
                text: Number(view.viewModel.peakErrorPercent).toLocaleString(Qt.locale(), "f", 2) + " %"
            }
        }

        Label {
            objectName: "NoiseWarning"
            Layout.fillWidth: true
            Layout.maximumWidth: column.width
            visible: view.viewModel.isNoiseWarning
            wrapMode: Text.Wrap
            color: Theme.warningForeground
            text: qsTrId("LangRes_Simplify_NoiseWarning")
        }

        Expander {
            objectName: "Advanced"
            Layout.fillWidth: true
            text: qsTrId("LangRes_Simplify_Advanced")
            expanded: view.viewModel.isAdvancedExpanded
            onToggled: value => view.viewModel.isAdvancedExpanded = value
            // The folded form fills the expander's width and so cannot widen it; while open, its
            // longest algorithm text (much longer in some languages) sets the dialog's width.
            Layout.minimumWidth: expanded ? advancedForm.implicitWidth : 0

            FormLayout {
                id: advancedForm

                width: parent.width

                FormLabel { text: qsTrId("LangRes_Simplify_Algorithm") }
                ColumnLayout {
                    spacing: 4

                    RadioButton {
                        objectName: "IsAlgorithmHermite"
                        text: qsTrId("LangRes_Simplify_AlgHermite")
                        checked: view.viewModel.isAlgorithmHermite
                        onToggled: view.viewModel.isAlgorithmHermite = checked
                    }
                    RadioButton {
                        objectName: "IsAlgorithmExtremumDp"
                        text: qsTrId("LangRes_Simplify_AlgExtremumDp")
                        checked: view.viewModel.isAlgorithmExtremumDp
                        onToggled: view.viewModel.isAlgorithmExtremumDp = checked
                    }
                    RadioButton {
                        objectName: "IsAlgorithmDp"
                        text: qsTrId("LangRes_Simplify_AlgDp")
                        checked: view.viewModel.isAlgorithmDp
                        onToggled: view.viewModel.isAlgorithmDp = checked
                    }
                }

                FormLabel { text: qsTrId("LangRes_Simplify_ByMaxError") }
                RowLayout {
                    spacing: 8

                    RadioButton {
                        objectName: "IsByMaxError"
                        checked: view.viewModel.isByMaxError
                        onToggled: view.viewModel.isByMaxError = checked
                    }
                    NumericUpDown {
                        objectName: "CustomMaxErrorPercent"
                        enabled: view.viewModel.isByMaxError
                        minimumWidth: 120
                        minimum: 0.01
                        maximum: 100
                        step: 0.1
                        format: "F2"
                        unit: "%"
                        value: view.viewModel.customMaxErrorPercent
                        onValueModified: value => view.viewModel.customMaxErrorPercent = value
                    }
                }

                FormLabel { text: qsTrId("LangRes_Simplify_ByCount") }
                RowLayout {
                    spacing: 8

                    RadioButton {
                        objectName: "IsByCount"
                        checked: view.viewModel.isByCount
                        onToggled: view.viewModel.isByCount = checked
                    }
                    NumericUpDown {
                        objectName: "TargetCount"
                        enabled: view.viewModel.isByCount
                        valueType: NumericUpDown.Int
                        minimumWidth: 120
                        minimum: 2
                        value: view.viewModel.targetCount
                        onValueModified: value => view.viewModel.targetCount = value
                    }
                }
            }
        }
    }
}
