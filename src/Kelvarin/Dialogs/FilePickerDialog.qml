import QtQuick
import QtQuick.Dialogs
import Kelvarin

// The open or save dialog of one file picker request; answers the request once.
FileDialog {
    id: dialog

    required property FilePickerRequest request
    property string suggestedName

    objectName: "FilePickerDialog"
    onAccepted: request.accept(dialog.selectedFile)
    onRejected: request.reject()
    Component.onCompleted: {
        if (suggestedName.length > 0)
            dialog.selectedFile = dialog.currentFolder + "/" + encodeURIComponent(suggestedName)
    }
}
