import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The I/O-box panel: the link switch, the link state and the four outputs Y1 to Y4 as lamps
// that turn green while the box reports the output on. It makes its own view model over the
// application's one I/O-box client.
Item {
    id: view

    readonly property ExternalIOViewModel viewModel: ExternalIOViewModel {}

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
                running: view.viewModel.client.isConnecting
            }
        }

        FormLabel { text: qsTrId("LangRes_Label_ConnectionStatus") }
        TagLabel {
            objectName: "ConnectionStatusTag"
            Layout.alignment: Qt.AlignLeft
            solid: true
            padding: 4
            green: view.viewModel.client.isConnected
            text: view.viewModel.connectionStatusText
        }

        FormLabel { text: qsTrId("LangRes_Label_IoStatus") }
        GridLayout {
            columns: 4
            columnSpacing: 4

            OutputLamp { objectName: "LampY1"; text: "Y1"; green: view.viewModel.client.y1 }
            OutputLamp { objectName: "LampY2"; text: "Y2"; green: view.viewModel.client.y2 }
            OutputLamp { objectName: "LampY3"; text: "Y3"; green: view.viewModel.client.y3 }
            OutputLamp { objectName: "LampY4"; text: "Y4"; green: view.viewModel.client.y4 }
        }
    }
}
