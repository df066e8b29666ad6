pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The clip library dialog: the saved clips with their edit mode and length, a warning when the
// chosen clip cannot go into this track, and saving the selected range under a new name or
// deleting the chosen clip. Pasting is the dialog's own button.
Item {
    id: view

    required property ClipLibraryViewModel viewModel
    DialogHelp.section: "dlg-clip-library"

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column

        anchors.fill: parent
        spacing: 12

        Rectangle {
            Layout.fillWidth: true
            Layout.minimumWidth: Theme.clipLibraryMinWidth
            Layout.preferredHeight: Theme.clipListHeight
            color: Theme.inputBackground
            border.color: Theme.inputBorder

            ListView {
                id: clips

                objectName: "ClipList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: view.viewModel.clips
                currentIndex: view.viewModel.selectedClipIndex
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: clipRow

                    required property int index
                    required property string name
                    required property int mode
                    required property int span

                    objectName: "Clip" + index
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    onClicked: view.viewModel.selectedClipIndex = index

                    contentItem: RowLayout {
                        Label {
                            objectName: "ClipName"
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            color: Theme.dialogForeground
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            text: clipRow.name
                        }
                        // One of the two mode names, by the clip's mode.
                        Label {
                            objectName: "ClipMode"
                            Layout.alignment: Qt.AlignVCenter
                            leftPadding: 12
                            rightPadding: 12
                            opacity: Theme.noteOpacity
                            color: Theme.dialogForeground
                            text: clipRow.mode === EditModes.ControlPoints ? qsTrId("LangRes_EditMode_ControlPoints")
                                : clipRow.mode === EditModes.Direct ? qsTrId("LangRes_EditMode_Direct") : ""
                        }
                        Label {
                            objectName: "ClipSpan"
                            Layout.alignment: Qt.AlignVCenter
                            opacity: Theme.noteOpacity
                            color: Theme.dialogForeground
                            // The span counts 10 ms samples: a literal "0 ms" after it reads as
                            // milliseconds.
                            text: clipRow.span + "0 ms"
                        }
                    }
                }
            }
        }

        Label {
            objectName: "ModeMismatch"
            Layout.fillWidth: true
            Layout.maximumWidth: column.width
            visible: view.viewModel.isModeMismatch
            wrapMode: Text.Wrap
            color: Theme.warningForeground
            text: qsTrId("LangRes_ClipLibrary_ModeMismatch")
        }

        Label {
            objectName: "NoSelection"
            Layout.fillWidth: true
            Layout.maximumWidth: column.width
            visible: !view.viewModel.hasSelection
            wrapMode: Text.Wrap
            opacity: Theme.noteOpacity
            color: Theme.dialogForeground
            text: qsTrId("LangRes_ClipLibrary_NoSelection")
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                objectName: "NewClipName"
                Layout.fillWidth: true
                enabled: view.viewModel.hasSelection
                selectByMouse: true
                placeholderText: qsTrId("LangRes_ClipLibrary_NameWatermark")
                text: view.viewModel.newClipName
                onTextEdited: view.viewModel.newClipName = text
            }
            Button {
                objectName: "SaveClip"
                text: qsTrId("LangRes_ClipLibrary_Save")
                enabled: view.viewModel.saveCommand.canExecute
                onClicked: view.viewModel.saveCommand.execute()
            }
            Button {
                objectName: "DeleteClip"
                text: qsTrId("LangRes_ClipLibrary_Delete")
                enabled: view.viewModel.deleteCommand.canExecute
                palette.buttonText: Theme.dangerForeground
                onClicked: view.viewModel.deleteCommand.execute()
            }
        }
    }
}
