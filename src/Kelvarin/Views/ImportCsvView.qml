import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The script import dialog: a note on what importing does, the script file (typed or picked)
// and the project's tracks with a function, each with an Import tick, then the error of the
// last Import. While the named file is being read, a busy indicator stands by the field.
Item {
    id: view

    required property ImportCsvViewModel viewModel
    DialogHelp.section: "dlg-import-csv"

    objectName: "ThisImportView"
    implicitWidth: scroll.implicitWidth
    implicitHeight: scroll.implicitHeight

    ScrollView {
        id: scroll

        anchors.fill: parent
        contentWidth: column.implicitWidth

        ColumnLayout {
            id: column

            width: Math.max(implicitWidth, scroll.availableWidth)
            spacing: Theme.formRowSpacing

            Banner {
                objectName: "ImportCsvNote"
                Layout.alignment: Qt.AlignHCenter
                Layout.fillWidth: true
                kind: Banner.Warning
                header: qsTrId("LangRes_Warn_IrreverseHeader")
                content: qsTrId("LangRes_Warn_ImportCsvContent").replace(/\{r\}/g, "\n")
                contentAlignment: Qt.AlignHCenter
                contentMaximumWidth: Theme.importCsvMinWidth
            }

            FormLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: Theme.importCsvMinWidth

                FormLabel {
                    text: qsTrId("LangRes_Label_CsvFile")
                    required: true
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    DelayedTextField {
                        objectName: "CsvFileName"
                        Layout.fillWidth: true
                        focus: true
                        rightRadius: 0
                        value: view.viewModel.csvFileName
                        error: view.viewModel.csvFileNameError
                        onCommitted: text => view.viewModel.csvFileName = text
                    }
                    BusyIndicator {
                        objectName: "LoadingIndicator"
                        Layout.preferredWidth: Theme.busyIndicatorSize
                        Layout.preferredHeight: Theme.busyIndicatorSize
                        Layout.leftMargin: 4
                        Layout.rightMargin: 4
                        running: view.viewModel.isLoading
                        visible: running
                    }
                    Button {
                        id: browse

                        objectName: "PickCsvFile"
                        Layout.fillHeight: true
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: qsTrId("LangRes_Tip_Browse")
                        onClicked: view.viewModel.pickCsvFileCommand.execute()

                        contentItem: Item {
                            implicitWidth: 16
                            implicitHeight: 16

                            Repeater {
                                model: [3, 10, 17]

                                Rectangle {
                                    required property int modelData

                                    // Circles of radius 2.2 at x 3, 10 and 17 of a 20-unit box.
                                    width: 16 * 4.4 / 20
                                    height: width
                                    radius: width / 2
                                    x: 16 * modelData / 20 - width / 2
                                    y: 8 - width / 2
                                    color: Theme.dialogForeground
                                }
                            }
                        }
                        background: CornerRectangle {
                            implicitWidth: 36
                            color: browse.down ? Theme.inputFocusBorder : Theme.inputBorder
                            topRightRadius: 3
                            bottomRightRadius: 3
                        }
                    }
                }

                FormLabel { text: qsTrId("LangRes_Label_DataTracks") }
                DataGrid {
                    objectName: "DataTrackGrid"
                    Layout.fillWidth: true
                    readOnly: true
                    // qmllint disable type
                    model: view.viewModel.dataTrackImportSettings
                    // qmllint enable type
                    columns: [
                        DataGridColumn {
                            header: qsTrId("LangRes_Col_Name")
                            width: "*"
                            delegate: Label {
                                required property DataTrackImportSetting rowData
                                color: Theme.dialogForeground
                                textFormat: Text.PlainText
                                text: rowData.dataTrack ? rowData.dataTrack.dataName : ""
                            }
                        },
                        DataGridColumn {
                            header: qsTrId("LangRes_Col_Function")
                            width: "*"
                            delegate: Label {
                                required property DataTrackImportSetting rowData
                                color: Theme.dialogForeground
                                text: rowData.dataTrack ? rowData.dataTrack.functionDisplayName : ""
                            }
                        },
                        DataGridColumn {
                            header: qsTrId("LangRes_Col_DataType")
                            width: "Auto"
                            delegate: Label {
                                required property DataTrackImportSetting rowData
                                color: Theme.dialogForeground
                                text: rowData.dataTrack ? rowData.dataTrack.dataTypeName : ""
                            }
                        },
                        DataGridColumn {
                            header: qsTrId("LangRes_Col_CurrentEditMode")
                            width: "Auto"
                            delegate: Label {
                                required property DataTrackImportSetting rowData
                                color: Theme.dialogForeground
                                text: rowData.dataTrack ? rowData.dataTrack.editModeName : ""
                            }
                        },
                        DataGridColumn {
                            header: qsTrId("LangRes_Col_Import")
                            width: "Auto"
                            horizontalAlignment: Qt.AlignHCenter
                            delegate: CheckBox {
                                required property DataTrackImportSetting rowData
                                objectName: "Import"
                                checked: rowData.import
                                onToggled: rowData.import = checked
                            }
                        }
                    ]
                }
            }

            Label {
                objectName: "ErrorMsg"
                Layout.alignment: Qt.AlignHCenter
                color: Theme.dangerForeground
                textFormat: Text.PlainText
                text: view.viewModel.errorMsg
            }
        }
    }
}
