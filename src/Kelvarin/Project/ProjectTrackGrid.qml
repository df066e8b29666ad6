pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The project form's track table: name, function, description, range and a remove button per
// row. A click or F2 opens a cell's editor. What a row may change follows its flags: a row whose
// function is fixed shows its name and function as plain, greyed text even while edited, and a
// row whose range is fixed does so for its range. Editors write as the user types and put the
// value back on Escape. A removed row is gone before its cells, hence the guarded reads.
DataGrid {
    id: grid

    required property ProjectPropertyViewModel form

    model: form.dataTracksProperties
    viewModel: form
    editOnClick: true
    // Wide enough for every header and display cell; the form may still give less.
    implicitWidth: naturalWidth + leftPadding + rightPadding

    // A cell of a row, handed the row and the form by the grid.
    component TrackCell: FocusScope {
        required property DataTrackProperties rowData
        required property ProjectPropertyViewModel viewModel

        implicitWidth: childrenRect.width
        implicitHeight: Theme.numericHeight
    }
    component CellText: Label {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        color: enabled ? Theme.dialogForeground : Theme.inputDisabledForeground
        textFormat: Text.PlainText
    }
    // An editing cell's text where the row is fixed: greyed like the display cell's.
    component PlainCellText: CellText {
        enabled: false
    }
    component CellTextField: TextField {
        anchors.fill: parent
        focus: true
        selectByMouse: true
        color: Theme.dialogForeground
        background: Rectangle { color: "transparent" }
        Component.onCompleted: selectAll()
    }
    component CellNumber: NumericUpDown {
        anchors.fill: parent
        focus: true
        valueType: NumericUpDown.Double
    }
    // The range columns' cells: `role` names the row's value ("maximum" or "minimum"),
    // `baseName` begins the object names of the cell's elements.
    component RangeText: TrackCell {
        id: rangeText

        required property string role
        required property string baseName

        CellText {
            objectName: rangeText.baseName + "Text"
            enabled: rangeText.rowData?.canChangedMaxAndMinValue ?? false
            text: String(rangeText.rowData?.[rangeText.role] ?? 0)
        }
    }
    component RangeEditor: TrackCell {
        id: rangeEditor

        required property string role
        required property string baseName
        property real original

        function commit() { rangeBox.commitText(); }
        function revert() {
            if (rowData.canChangedMaxAndMinValue) {
                rowData[role] = original;
            }
        }

        Component.onCompleted: original = rowData[role]
        CellNumber {
            id: rangeBox

            objectName: rangeEditor.baseName + "Editor"
            visible: rangeEditor.rowData?.canChangedMaxAndMinValue ?? false
            enabled: visible
            value: rangeEditor.rowData?.[rangeEditor.role] ?? 0
            onValueModified: value => rangeEditor.rowData[rangeEditor.role] = value
        }
        PlainCellText {
            objectName: rangeEditor.baseName + "Plain"
            visible: !(rangeEditor.rowData?.canChangedMaxAndMinValue ?? false)
            text: String(rangeEditor.rowData?.[rangeEditor.role] ?? 0)
        }
    }

    columns: [
        DataGridColumn {
            header: qsTrId("LangRes_Col_Name")
            width: "1*"
            delegate: TrackCell {
                id: nameCell
                CellText {
                    objectName: "NameText"
                    enabled: nameCell.rowData?.canChangeFunction ?? false
                    text: nameCell.rowData?.name ?? ""
                }
            }
            editDelegate: TrackCell {
                id: nameEditor

                property string original

                function revert() {
                    if (rowData.canChangeFunction) {
                        rowData.name = original;
                    }
                }

                Component.onCompleted: original = rowData.name
                CellTextField {
                    objectName: "NameEditor"
                    visible: nameEditor.rowData?.canChangeFunction ?? false
                    enabled: visible
                    text: nameEditor.rowData?.name ?? ""
                    onTextEdited: nameEditor.rowData.name = text
                }
                PlainCellText {
                    objectName: "NamePlain"
                    visible: !(nameEditor.rowData?.canChangeFunction ?? false)
                    text: nameEditor.rowData?.name ?? ""
                }
            }
        },
        DataGridColumn {
            header: qsTrId("LangRes_Col_Function")
            width: "1*"
            delegate: TrackCell {
                id: functionCell
                CellText {
                    objectName: "FunctionText"
                    enabled: functionCell.rowData?.canChangeFunction ?? false
                    text: functionCell.rowData?.functionDisplayName ?? ""
                }
            }
            editDelegate: TrackCell {
                id: functionEditor

                ComboBox {
                    id: functionCombo

                    objectName: "FunctionEditor"
                    anchors.fill: parent
                    focus: true
                    visible: functionEditor.rowData?.canChangeFunction ?? false
                    enabled: visible
                    model: functionEditor.viewModel.optionalFunctions
                    currentIndex: functionEditor.viewModel.optionalFunctions.indexOf(functionEditor.rowData?.functionString ?? "")
                    displayText: functionEditor.rowData?.functionDisplayName ?? ""
                    onActivated: index => functionEditor.rowData.functionString = functionEditor.viewModel.optionalFunctions[index]
                    // The list is as wide as its widest entry, however narrow the cell.
                    popup.width: {
                        let widest = 0
                        for (const name of functionEditor.viewModel.optionalFunctions)
                            widest = Math.max(widest, entryMetrics.advanceWidth(ValueConverters.functionName(name)))
                        return Math.max(functionCombo.width, widest + functionCombo.leftPadding + functionCombo.rightPadding)
                    }

                    FontMetrics {
                        id: entryMetrics
                        font: functionCombo.font
                    }
                    delegate: ItemDelegate {
                        required property string modelData

                        width: ListView.view.width
                        text: ValueConverters.functionName(modelData)
                    }
                }
                PlainCellText {
                    objectName: "FunctionPlain"
                    visible: !(functionEditor.rowData?.canChangeFunction ?? false)
                    text: functionEditor.rowData?.functionDisplayName ?? ""
                }
            }
        },
        DataGridColumn {
            header: qsTrId("LangRes_Col_Description")
            width: "1*"
            delegate: TrackCell {
                id: descriptionCell
                CellText {
                    objectName: "DescriptionText"
                    text: descriptionCell.rowData?.description ?? ""
                }
            }
            editDelegate: TrackCell {
                id: descriptionEditor

                property string original

                function revert() { rowData.description = original; }

                Component.onCompleted: original = rowData.description
                CellTextField {
                    objectName: "DescriptionEditor"
                    text: descriptionEditor.rowData?.description ?? ""
                    onTextEdited: descriptionEditor.rowData.description = text
                }
            }
        },
        DataGridColumn {
            header: qsTrId("LangRes_Col_Maximum")
            width: "1*"
            delegate: RangeText { role: "maximum"; baseName: "Maximum" }
            editDelegate: RangeEditor { role: "maximum"; baseName: "Maximum" }
        },
        DataGridColumn {
            header: qsTrId("LangRes_Col_Minimum")
            width: "1*"
            delegate: RangeText { role: "minimum"; baseName: "Minimum" }
            editDelegate: RangeEditor { role: "minimum"; baseName: "Minimum" }
        },
        DataGridColumn {
            header: ""
            width: "Auto"
            horizontalAlignment: Qt.AlignHCenter
            delegate: TrackCell {
                id: removeCell

                Button {
                    objectName: "RemoveDataTrack"
                    flat: true
                    padding: 4
                    enabled: removeCell.rowData?.canBeRemove ?? false
                    // Later, so the row's cells are not taken away inside their own click.
                    onClicked: Qt.callLater(removeCell.viewModel.removeDataTrackCommand.execute, removeCell.rowData)
                    contentItem: WasteBinIcon {
                        implicitWidth: 16
                        implicitHeight: 16
                        color: Theme.dialogForeground
                        opacity: parent.enabled ? 1 : 0.4
                    }
                }
            }
        }
    ]
}
