import QtQuick
import QtQuick.Controls
import Kelvarin

// A duration entry box showing "hh:mm:ss.fff" (hours keep counting past 99). Like NumericUpDown
// it never writes `value` itself: each edit that reads as a duration raises valueModified with
// its milliseconds, and the owner writes it back. Up and Down step the part the caret stands
// in (hours, minutes, seconds or milliseconds), never below zero. Text that is no duration
// keeps the value and is put back when the box is left or takes Enter.
FocusScope {
    id: control

    // Milliseconds.
    property real value: 0
    readonly property alias text: field.text

    signal valueModified(real value)

    // Milliseconds of each part, in the order they stand in the text.
    readonly property var partSizes: [3600000, 60000, 1000, 1]

    function display(milliseconds: real): string {
        const total = Math.max(0, Math.round(isFinite(milliseconds) ? milliseconds : 0));
        const hours = Math.floor(total / 3600000);
        const minutes = Math.floor(total / 60000) % 60;
        const seconds = Math.floor(total / 1000) % 60;
        const millis = total % 1000;
        return String(hours).padStart(2, "0") + ":" + String(minutes).padStart(2, "0") + ":"
                + String(seconds).padStart(2, "0") + "." + String(millis).padStart(3, "0");
    }

    // Milliseconds the text stands for, or NaN: "h:mm:ss", "h:mm:ss.f" to ".fff".
    function parse(text: string): real {
        const parts = /^\s*(\d{1,6}):([0-5]?\d):([0-5]?\d)(?:[.,](\d{1,3}))?\s*$/.exec(text);
        if (!parts) {
            return NaN;
        }
        const millis = parts[4] ? Number(parts[4].padEnd(3, "0")) : 0;
        return Number(parts[1]) * 3600000 + Number(parts[2]) * 60000 + Number(parts[3]) * 1000 + millis;
    }

    function refresh() {
        const caret = field.cursorPosition;
        field.text = display(value);
        field.cursorPosition = Math.min(caret, field.text.length);
    }

    // The part of the text the caret stands in: 0 hours to 3 milliseconds.
    function partAtCaret(): int {
        const before = field.text.slice(0, field.cursorPosition);
        const colons = (before.match(/:/g) || []).length;
        return before.indexOf(".") >= 0 ? 3 : Math.min(colons, 2);
    }

    function stepBy(steps: int) {
        const typed = parse(field.text);
        const from = isNaN(typed) ? value : typed;
        const stepped = Math.max(0, from + steps * partSizes[partAtCaret()]);
        if (stepped !== value) {
            valueModified(stepped);
        }
        refresh();
    }

    implicitWidth: 200
    implicitHeight: Theme.numericHeight
    activeFocusOnTab: true
    onValueChanged: {
        if (!field.activeFocus || parse(field.text) !== value) {
            refresh();
        }
    }
    Component.onCompleted: refresh()

    TextField {
        id: field

        objectName: "DurationText"
        anchors.fill: parent
        focus: true
        selectByMouse: true
        color: enabled ? Theme.dialogForeground : Theme.inputDisabledForeground
        inputMethodHints: Qt.ImhPreferNumbers
        onTextEdited: {
            const typed = control.parse(text);
            if (!isNaN(typed) && typed !== control.value) {
                control.valueModified(typed);
            }
        }
        onEditingFinished: control.refresh()
        Keys.onUpPressed: control.stepBy(1)
        Keys.onDownPressed: control.stepBy(-1)
        background: Rectangle {
            color: Theme.inputBackground
            radius: 3
            border.width: 1
            border.color: field.activeFocus ? Theme.inputFocusBorder : Theme.inputBorder
            opacity: field.enabled ? 1 : 0.6
        }
    }
}
