import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// What a mark's flyout holds: the delete button, the title box and one colour button per
// mark colour, the current colour checked. Takes the pointer over its whole area.
Rectangle {
    id: root

    property string title
    property int markColor: MarkColors.Primary
    readonly property alias titleBox: titleBox

    signal deleteRequested()
    // The user chose this colour (a MarkColors value).
    signal colorPicked(int markColor)

    implicitWidth: Theme.markFlyoutWidth
    implicitHeight: column.implicitHeight
    color: "#00FFFFFF"

    HoverHandler { cursorShape: Qt.ArrowCursor }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        MarkDeleteButton {
            objectName: "PART_MarkDeleteButton"
            Layout.alignment: Qt.AlignRight | Qt.AlignTop
            onClicked: root.deleteRequested()
        }
        TextField {
            id: titleBox
            objectName: "PART_TitleTextBox"
            Layout.fillWidth: true
            Layout.topMargin: Theme.markFlyoutTitleTopMargin
            text: root.title
            placeholderText: "Title"
        }
        Row {
            objectName: "PART_ColorRadioButtonsStackPanel"
            Layout.alignment: Qt.AlignHCenter

            Repeater {
                model: [MarkColors.Primary, MarkColors.Secondary, MarkColors.Tertiary, MarkColors.Information,
                    MarkColors.Success, MarkColors.Warning, MarkColors.Danger]
                onItemAdded: (index, item) => {
                    item.current = Qt.binding(() => root.markColor)
                    item.picked.connect(root.colorPicked)
                }

                Item {
                    id: slot
                    required property int modelData
                    property int current: -1
                    signal picked(int markColor)

                    implicitWidth: radio.implicitWidth + 2 * Theme.markRadioMargin
                    implicitHeight: radio.implicitHeight + 2 * Theme.markRadioMargin

                    MarkColorRadio {
                        id: radio
                        objectName: "MarkColorRadio_" + tag
                        x: Theme.markRadioMargin
                        y: Theme.markRadioMargin
                        markColor: slot.modelData
                        checked: slot.current === slot.modelData
                        onToggled: if (checked) slot.picked(slot.modelData)
                    }
                }
            }
        }
    }
}
