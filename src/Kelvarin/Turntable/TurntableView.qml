import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The turntable panel: the link switch, the link and controller state, and a dial with the
// target (faint) and actual (opaque) angles, the actual angle and the torque in its middle.
// It always shows the application's one turntable view model.
Item {
    id: view

    readonly property TurntableViewModel viewModel: DefaultTurntableViewModel.viewModel

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_Label_Connect") }
        RowLayout {
            spacing: 0

            Switch {
                id: connectSwitch

                objectName: "ToggleSwitchConnect"
                Layout.leftMargin: 4
                focusPolicy: Theme.deviceControlFocusPolicy
                text: ""
                checked: view.viewModel.isEnable
                onToggled: {
                    view.viewModel.isEnable = connectSwitch.checked
                    connectSwitch.checked = Qt.binding(() => view.viewModel.isEnable)
                }
            }
            BusyIndicator {
                objectName: "ConnectBusyIndicator"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: connectSwitch.implicitHeight
                Layout.preferredWidth: connectSwitch.implicitHeight
                running: view.viewModel.isConnecting
            }
        }

        FormLabel { text: qsTrId("LangRes_Label_ConnectionStatus") }
        TagLabel {
            objectName: "ConnectionStatusTag"
            Layout.alignment: Qt.AlignLeft
            solid: true
            padding: 4
            green: view.viewModel.isConnected
            text: view.viewModel.connectionStatusText
        }

        FormLabel { text: qsTrId("LangRes_Label_Status") }
        StateTag {
            objectName: "StatusTag"
            Layout.alignment: Qt.AlignLeft
            statusWord: view.viewModel.statusWord
            text: view.viewModel.statusStr
        }

        FormLabel { text: qsTrId("LangRes_Label_Data") }
        Item {
            objectName: "Dial"
            Layout.alignment: Qt.AlignLeft
            implicitWidth: 160
            implicitHeight: 160

            // The ring from radius 62 to 80; the markers' dots ride in its middle, 71 from the centre.
            Rectangle {
                objectName: "DialRing"
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: Theme.turntableRing
                border.width: 18
            }
            DialMarker {
                objectName: "TargetMarker"
                angle: view.viewModel.targetAngle
                dotColor: Theme.turntableTargetDot
            }
            DialMarker {
                objectName: "ActualMarker"
                angle: view.viewModel.actualAngle
                dotColor: Theme.turntableActualDot
            }
            GridLayout {
                anchors.centerIn: parent
                columns: 1
                rowSpacing: 0

                Label {
                    objectName: "ActualAngleText"
                    Layout.leftMargin: 10
                    Layout.alignment: Qt.AlignHCenter
                    font.pixelSize: Theme.titleFontSizes[2]
                    font.bold: true
                    color: Theme.dialogForeground
                    text: view.viewModel.actualAngle.toFixed(2) + " °"
                }
                Label {
                    id: torqueText

                    objectName: "TorqueText"
                    Layout.alignment: Qt.AlignHCenter
                    color: Theme.dialogForeground
                    text: view.viewModel.torque.toFixed(2)

                    HoverHandler {
                        id: torqueHover
                    }
                    ToolTip.visible: torqueHover.hovered
                    ToolTip.delay: 200
                    ToolTip.text: qsTrId("LangRes_Param_Torque")
                }
            }
        }
    }
}
