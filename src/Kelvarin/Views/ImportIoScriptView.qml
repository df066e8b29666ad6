import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The I/O script import dialog: a prompt with a help icon whose tip shows the format's sample,
// the script box and the parse error. The script box takes the focus when the dialog comes up;
// Return in it starts a new line and never presses Import.
Item {
    id: view

    required property ImportIoScriptViewModel viewModel
    DialogHelp.section: "dlg-import-io-script"

    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight
    // The dialog's frame takes the focus for itself once it is up; then the script box takes it.
    Window.onWindowChanged: if (Window.window) focusScript.restart()

    Timer {
        id: focusScript

        interval: 0
        onTriggered: script.forceActiveFocus()
    }

    ColumnLayout {
        id: grid

        anchors.fill: parent
        spacing: 0

        Item {
            id: promptRow

            Layout.fillWidth: true
            implicitHeight: Math.max(prompt.implicitHeight, help.height)

            Label {
                id: prompt

                anchors.verticalCenter: parent.verticalCenter
                color: Theme.dialogForeground
                text: qsTrId("LangRes_Label_IoScriptPrompt")
            }

            Item {
                id: help

                objectName: "SampleHelp"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.ioScriptHelpSize
                height: Theme.ioScriptHelpSize

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.ioScriptHelpIcon
                }
                Text {
                    anchors.centerIn: parent
                    text: "?"
                    color: Theme.dialogBackground
                    font.bold: true
                    font.pixelSize: Theme.ioScriptHelpSize * 0.7
                }

                HoverHandler { id: helpHover }

                ToolTip {
                    id: sampleTip

                    objectName: "SampleTip"
                    // Shown at once while hovered, and kept while the pointer is on the tip
                    // itself, so its text can be selected and copied.
                    delay: 0
                    timeout: -1
                    property bool textHovered: false

                    visible: helpHover.hovered || textHovered
                    closePolicy: Popup.NoAutoClose
                    x: help.width - implicitWidth
                    y: help.height

                    contentItem: TextEdit {
                        objectName: "SampleText"
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.PlainText
                        color: Theme.dialogBackground
                        text: view.viewModel ? view.viewModel.sample : ""

                        HoverHandler { onHoveredChanged: sampleTip.textHovered = hovered }
                    }
                }
            }
        }

        ScrollView {
            objectName: "ScriptScroll"
            focus: true
            Layout.preferredWidth: Theme.ioScriptWidth
            Layout.preferredHeight: Theme.ioScriptHeight
            Layout.fillHeight: true
            Layout.topMargin: 2

            TextArea {
                id: script

                objectName: "TextBoxScriptText"
                focus: true
                wrapMode: TextEdit.NoWrap
                verticalAlignment: TextEdit.AlignTop
                selectByMouse: true
                color: Theme.dialogForeground
                // The model can go before the view while the dialog closes.
                text: view.viewModel ? view.viewModel.ioScriptText : ""
                // Return belongs to the box: it ends a line, after the pending text has reached
                // the view model.
                Keys.onReturnPressed: event => { writeBack.flush(); event.accepted = false; }
                Keys.onEnterPressed: event => { writeBack.flush(); event.accepted = false; }

                background: Rectangle {
                    color: Theme.inputBackground
                    border.color: script.activeFocus ? Theme.inputFocusBorder : Theme.inputBorder
                    radius: 3
                }

                DelayedWriteBack {
                    id: writeBack

                    field: script
                    value: view.viewModel ? view.viewModel.ioScriptText : ""
                    interval: 400
                    onCommit: text => {
                        if (view.viewModel)
                            view.viewModel.ioScriptText = text;
                    }
                }
            }
        }

        Label {
            id: errorLine

            objectName: "ErrorMsg"
            Layout.fillWidth: true
            color: Theme.ioScriptError
            textFormat: Text.PlainText
            text: view.viewModel ? view.viewModel.errorMsg : ""
        }
    }
}
