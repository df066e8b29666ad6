import QtQuick
import QtQuick.Controls

// A text box whose owner writes the text back only after the user has paused typing for
// `writeBackDelay` ms (at once with 0), so a run of keystrokes reloads a file or re-parses a
// script once. Only the user's edits are written back: a text set by a binding is not. Leaving
// the box or Enter writes a pending edit at once.
TextField {
    id: field

    property int writeBackDelay: 0

    // The text the user has settled on.
    signal committed(string text)

    function commitPending() {
        if (pause.running) {
            pause.stop()
            field.committed(field.text)
        }
    }

    onTextEdited: {
        if (field.writeBackDelay > 0)
            pause.restart()
        else
            field.committed(field.text)
    }
    onEditingFinished: field.commitPending()

    Timer {
        id: pause

        interval: field.writeBackDelay
        onTriggered: field.committed(field.text)
    }
}
