import QtQuick

// Writes a text field's text back to its owner once it has rested for `interval` ms (each
// change at once with 0). A pending write happens at once when the field loses the focus or
// takes Enter, so a dialog button pressed right after typing acts on the text the user sees. `value` is the owner's current
// text: the field showing it again (the owner replaced it) is nothing to write.
Timer {
    id: writeBack

    // The text box or area whose `text` is written back.
    required property var field
    property string value
    readonly property bool pending: running

    signal commit(string text)

    function flush() {
        if (running) {
            stop();
            commit(field.text);
        }
    }

    repeat: false
    onTriggered: commit(field.text)

    readonly property Connections fieldEvents: Connections {
        target: writeBack.field

        function onTextChanged() {
            if (writeBack.field.text === writeBack.value) {
                writeBack.stop();
            } else if (writeBack.interval <= 0) {
                writeBack.commit(writeBack.field.text);
            } else {
                writeBack.restart();
            }
        }
        function onActiveFocusChanged() {
            if (!writeBack.field.activeFocus) {
                writeBack.flush();
            }
        }
    }
}
