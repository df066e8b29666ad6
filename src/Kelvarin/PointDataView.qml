import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// The body of the point dialog: X (sample) and Y (value) of a copy of one control point, each
// a decimal field with four places in the current locale, limited to the copy's ranges. A
// text field, not a SpinBox: a SpinBox holds ints, which overflow at four decimals past X
// 214,748.
GridLayout {
    id: thisPointDataView
    objectName: "ThisPointDataView"

    required property PointDataViewModel dataContext

    columns: 2
    columnSpacing: 8
    rowSpacing: 6

    component DecimalField: TextField {
        id: field
        required property double value
        required property double minimum
        required property double maximum
        // Takes a number within the range; false leaves the value as it is.
        required property var accept

        // Fixed-point numbers carry no group separators.
        readonly property var numberLocale: {
            const locale = Qt.locale()
            locale.numberOptions = Locale.OmitGroupSeparator
            return locale
        }

        function show() {
            text = value.toLocaleString(numberLocale, "f", 4)
        }

        implicitWidth: 120
        horizontalAlignment: TextInput.AlignRight
        validator: DoubleValidator {
            bottom: field.minimum
            top: field.maximum
            decimals: 4
            notation: DoubleValidator.StandardNotation
            locale: Qt.locale().name
        }
        Component.onCompleted: show()
        onValueChanged: show()
        // A refused text gives way to the value when the field is left.
        onActiveFocusChanged: if (!activeFocus) show()
        onEditingFinished: {
            let number = NaN
            try {
                number = Number.fromLocaleString(numberLocale, text)
            } catch (error) {
            }
            if (!accept(number))
                show()
        }
    }

    Label {
        text: "X"
    }
    DecimalField {
        objectName: "NumericUpDownX"
        value: thisPointDataView.dataContext.x
        minimum: thisPointDataView.dataContext.minX
        maximum: thisPointDataView.dataContext.maxX
        accept: number => thisPointDataView.dataContext.trySetX(number)
    }
    Label {
        text: "Y"
    }
    DecimalField {
        objectName: "NumericUpDownY"
        value: thisPointDataView.dataContext.y
        minimum: thisPointDataView.dataContext.minY
        maximum: thisPointDataView.dataContext.maxY
        accept: number => thisPointDataView.dataContext.trySetY(number)
    }
}
