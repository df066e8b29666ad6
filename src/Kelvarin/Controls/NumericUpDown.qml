pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvarin

// A number box with arrows and an optional unit inside its right edge, for whole (Int),
// single (Float) or double (Double) values, shown and read in the current locale.
//
// The box never writes `value` itself: it raises valueModified with the new value and its owner
// writes it back (value: vm.x; onValueModified: v => vm.x = v), so the binding stays intact.
// The arrows and the Up/Down keys step at once; typed text counts on Enter or when the focus
// leaves, so a number is never cut while it is being typed. Every new value is clamped to the
// bounds; cleared text gives the empty value when one is set, else keeps the value; text that
// is no number keeps the value. Enter goes on to the dialog's default button. While typing, a
// text that already is a number inside the bounds is handed on too (the text stays as typed),
// so a dialog confirmed by a mouse click, which takes no focus, still gets it.
FocusScope {
    id: control

    enum ValueType { Int, Float, Double }

    property int valueType: NumericUpDown.Double
    property real value: 0
    // No bound and no empty value while undefined.
    property var minimum
    property var maximum
    property var emptyValue
    property real step: 1
    // "F<n>" shows n decimals; empty shows the shortest text of the value.
    property string format: ""
    property string unit: ""
    property real minimumWidth: Theme.numericMinWidth
    readonly property alias text: field.text

    signal valueModified(real value)

    // Bounds of the value type where the box has none of its own, so an integer property is
    // never handed a value it cannot hold.
    readonly property real typeLowest: valueType === NumericUpDown.Int ? -2147483648
                                       : valueType === NumericUpDown.Float ? -3.4028234663852886e38 : -1.7976931348623157e308
    readonly property real typeHighest: valueType === NumericUpDown.Int ? 2147483647
                                        : valueType === NumericUpDown.Float ? 3.4028234663852886e38 : 1.7976931348623157e308

    function coerce(number: real): real {
        let result = valueType === NumericUpDown.Int ? Math.round(number)
                   : valueType === NumericUpDown.Float ? Math.fround(number) : number
        result = Math.min(Math.max(result, typeLowest), typeHighest)
        if (minimum !== undefined && result < minimum) {
            result = minimum
        }
        if (maximum !== undefined && result > maximum) {
            result = maximum
        }
        return result
    }

    function display(number: real): string {
        if (!isFinite(number)) {
            return ""
        }
        const locale = Qt.locale()
        const fixed = /^[Ff](\d{1,2})$/.exec(format)
        const decimals = fixed ? Number(fixed[1]) : valueType === NumericUpDown.Int ? 0
                       : valueType === NumericUpDown.Float ? floatDecimals(number) : 10
        let shown = number.toLocaleString(locale, 'f', decimals).split(locale.groupSeparator).join("")
        if (!fixed && decimals > 0 && shown.indexOf(locale.decimalPoint) >= 0) {
            while (shown.endsWith(locale.zeroDigit)) {
                shown = shown.slice(0, -1)
            }
            if (shown.endsWith(locale.decimalPoint)) {
                shown = shown.slice(0, -1)
            }
        }
        return shown
    }

    // The decimals of the shortest text that reads back as the same single-precision value: QML
    // hands a float over widened to a double, whose own digits (0.1 as 0.10000000149011612)
    // are not what the user typed.
    function floatDecimals(number: real): int {
        const single = Math.fround(number)
        let shortest = single
        for (let precision = 1; precision <= 9; ++precision) {
            const candidate = Number(single.toPrecision(precision))
            if (Math.fround(candidate) === single) {
                shortest = candidate
                break
            }
        }
        for (let decimals = 0; decimals < 46; ++decimals) {
            if (Number(shortest.toFixed(decimals)) === shortest) {
                return decimals
            }
        }
        return 45
    }

    // The number the text stands for in the current locale, or NaN.
    function parse(text: string): real {
        try {
            const number = Number.fromLocaleString(Qt.locale(), text)
            return isFinite(number) ? number : NaN
        } catch (error) {
            return NaN
        }
    }

    function refresh() {
        field.text = display(value)
    }

    function offer(number: real) {
        const result = coerce(number)
        if (result !== value) {
            valueModified(result)
        }
        refresh()
    }

    function commitText() {
        const typed = field.text.trim()
        if (typed === "") {
            offer(emptyValue !== undefined ? emptyValue : value)
            return
        }
        const number = parse(typed)
        offer(isNaN(number) ? value : number)
    }

    function stepBy(steps: int) {
        commitText()
        // Rounded so that 0.1 + 0.2 steps land on 0.3, not next to it.
        offer(Number((value + steps * step).toPrecision(12)))
    }

    implicitWidth: Math.max(minimumWidth, field.implicitWidth)
    implicitHeight: Theme.numericHeight
    activeFocusOnTab: true
    onValueChanged: {
        if (!typing.active) {
            refresh()
        }
    }
    Component.onCompleted: refresh()

    QtObject {
        id: typing

        property bool active: false
    }

    TextField {
        id: field

        objectName: "NumericText"
        anchors.fill: parent
        focus: true
        enabled: control.enabled
        selectByMouse: true
        color: enabled ? Theme.dialogForeground : Theme.inputDisabledForeground
        rightPadding: unitText.width + arrows.width + 2 * Theme.numericUnitSpacing
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onEditingFinished: control.commitText()
        onTextEdited: {
            const number = control.parse(text.trim())
            if (!isNaN(number) && control.coerce(number) === number && number !== control.value) {
                typing.active = true
                control.valueModified(number)
                typing.active = false
            }
        }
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

    Text {
        id: unitText

        objectName: "NumericUnit"
        anchors.right: arrows.left
        anchors.rightMargin: Theme.numericUnitSpacing
        anchors.verticalCenter: parent.verticalCenter
        visible: control.unit !== ""
        // Not `visible`, which also follows the parents: a box inside a folded section
        // would otherwise feed its own width back.
        width: control.unit !== "" ? implicitWidth : 0
        text: control.unit
        color: field.color
        font: field.font
    }

    Column {
        id: arrows

        anchors.right: parent.right
        anchors.rightMargin: 1
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.numericArrowWidth

        Repeater {
            model: [1, -1]

            AbstractButton {
                id: arrow

                required property int modelData

                objectName: modelData > 0 ? "NumericUp" : "NumericDown"
                width: arrows.width
                height: (control.height - 2) / 2
                enabled: control.enabled
                focusPolicy: Qt.NoFocus
                autoRepeat: true
                onClicked: control.stepBy(modelData)
                contentItem: Text {
                    text: arrow.modelData > 0 ? "▴" : "▾"
                    color: field.color
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    color: arrow.hovered ? Theme.dialogHeaderButtonHover : "transparent"
                }
            }
        }
    }
}
