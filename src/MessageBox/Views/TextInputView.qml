import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import MessageBox.Views

// The body of a text prompt: the prompt, the text box and, while there is one, the reason
// the text is not accepted.
ColumnLayout {
    id: view

    required property TextInputViewModel viewModel

    spacing: 6

    Label {
        objectName: "TextInputPrompt"
        Layout.fillWidth: true
        Layout.minimumWidth: 260
        text: view.viewModel.prompt
        visible: view.viewModel.prompt !== ""
        wrapMode: Text.WordWrap
    }
    TextField {
        objectName: "TextInputBox"
        Layout.fillWidth: true
        Layout.minimumWidth: 260
        focus: true
        text: view.viewModel.text
        placeholderText: view.viewModel.placeholder
        onTextEdited: view.viewModel.text = text
    }
    Label {
        objectName: "TextInputValidation"
        Layout.fillWidth: true
        text: view.viewModel.validationMessage
        visible: view.viewModel.hasValidationMessage
        color: "#FFD93026"
        wrapMode: Text.WordWrap
    }
}
