import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The motion-platform panel: choose a found controller, connect, see the link and the
// controller's state, watch the six actuator strokes and send Run, Neutral and Descend.
Item {
    id: view

    // A data context that is not a ConnectViewModel leaves the panel on the one it has.
    property QtObject dataContext: null
    property ConnectViewModel viewModel: null
    onDataContextChanged: {
        const model = dataContext as ConnectViewModel
        if (model) {
            viewModel = model
        }
    }

    // The bars' range; 0 until the controller's parameters have been read.
    readonly property real maxStroke: viewModel ? viewModel.motionBase.maxStroke : 0
    readonly property list<ProgressBar> strokeBars: [stroke1, stroke2, stroke3, stroke4, stroke5, stroke6]

    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    FormLayout {
        id: form

        anchors.fill: parent

        FormLabel { text: qsTrId("LangRes_Label_MotionPlatform") }
        RowLayout {
            spacing: 0

            ComboBox {
                id: deviceList

                objectName: "DeviceListComboBox"
                Layout.preferredWidth: 220
                Layout.minimumWidth: 80
                Layout.fillWidth: true
                focusPolicy: Theme.deviceControlFocusPolicy
                enabled: !connectSwitch.checked
                model: view.viewModel ? view.viewModel.deviceConnectionInfoList : null
                textRole: ""
                valueRole: "modelData"
                currentIndex: view.viewModel && view.viewModel.selectedDeviceConnectionInfo
                              ? indexOfValue(view.viewModel.selectedDeviceConnectionInfo) : -1
                displayText: view.viewModel && view.viewModel.selectedDeviceConnectionInfo
                             ? view.viewModel.selectedDeviceConnectionInfo.toString() : ""
                onActivated: {
                    if (view.viewModel) {
                        view.viewModel.selectedDeviceConnectionInfo = currentValue as QtObject
                    }
                }
                delegate: ItemDelegate {
                    required property QtObject modelData

                    width: ListView.view.width
                    text: modelData.toString()
                }
            }
            Button {
                id: searchButton

                objectName: "SearchDevicesButton"
                Layout.leftMargin: 5
                focusPolicy: Theme.deviceControlFocusPolicy
                flat: true
                enabled: view.viewModel !== null
                onClicked: view.viewModel.searchDevicesCommand.execute(undefined)
                contentItem: RefreshIcon {
                    color: searchButton.palette.buttonText
                }
            }
        }

        FormLabel { text: qsTrId("LangRes_Label_Connect") }
        RowLayout {
            spacing: 0

            Switch {
                id: connectSwitch

                objectName: "ToggleSwitchConnect"
                Layout.leftMargin: 4
                focusPolicy: Theme.deviceControlFocusPolicy
                text: ""
                enabled: view.viewModel !== null && view.viewModel.selectedDeviceConnectionInfo !== null
                checked: view.viewModel !== null && view.viewModel.tryConnect
                onToggled: {
                    view.viewModel.tryConnect = connectSwitch.checked
                    // A refused connection announces the switch still off.
                    connectSwitch.checked = Qt.binding(() => view.viewModel !== null && view.viewModel.tryConnect)
                }
            }
            BusyIndicator {
                objectName: "ConnectBusyIndicator"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: connectSwitch.implicitHeight
                Layout.preferredWidth: connectSwitch.implicitHeight
                running: view.viewModel !== null && view.viewModel.isConnecting
            }
        }

        FormLabel { text: qsTrId("LangRes_Label_ConnectionStatus") }
        TagLabel {
            objectName: "ConnectionStatusTag"
            Layout.alignment: Qt.AlignLeft
            solid: true
            padding: 4
            green: view.viewModel !== null && view.viewModel.isConnected
            text: view.viewModel ? view.viewModel.connectionStatusText : ""
        }

        FormLabel { text: qsTrId("LangRes_Label_Status") }
        StateTag {
            objectName: "StatusTag"
            Layout.alignment: Qt.AlignLeft
            statusWord: view.viewModel ? view.viewModel.statusWord : 0
            text: view.viewModel ? view.viewModel.statusStr : ""
        }

        FormLabel { text: qsTrId("LangRes_Label_Stroke1") }
        ProgressBar {
            id: stroke1

            objectName: "ProgressBarStroke1"
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            from: 0
            to: view.maxStroke
        }

        FormLabel { text: qsTrId("LangRes_Label_Stroke2") }
        ProgressBar {
            id: stroke2

            objectName: "ProgressBarStroke2"
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            from: 0
            to: view.maxStroke
        }

        FormLabel { text: qsTrId("LangRes_Label_Stroke3") }
        ProgressBar {
            id: stroke3

            objectName: "ProgressBarStroke3"
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            from: 0
            to: view.maxStroke
        }

        FormLabel { text: qsTrId("LangRes_Label_Stroke4") }
        ProgressBar {
            id: stroke4

            objectName: "ProgressBarStroke4"
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            from: 0
            to: view.maxStroke
        }

        FormLabel { text: qsTrId("LangRes_Label_Stroke5") }
        ProgressBar {
            id: stroke5

            objectName: "ProgressBarStroke5"
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            from: 0
            to: view.maxStroke
        }

        FormLabel { text: qsTrId("LangRes_Label_Stroke6") }
        ProgressBar {
            id: stroke6

            objectName: "ProgressBarStroke6"
            Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
            from: 0
            to: view.maxStroke
        }

        FormLabel { text: qsTrId("LangRes_Label_Commands") }
        RowLayout {
            spacing: 4

            Button {
                objectName: "RunButton"
                focusPolicy: Theme.deviceControlFocusPolicy
                Layout.minimumWidth: 80
                text: qsTrId("LangRes_Btn_Run")
                enabled: view.viewModel !== null && view.viewModel.runCommand.canExecute
                onClicked: view.viewModel.runCommand.execute(undefined)
            }
            Button {
                objectName: "NeutralButton"
                focusPolicy: Theme.deviceControlFocusPolicy
                Layout.minimumWidth: 80
                text: qsTrId("LangRes_Btn_Neutral")
                enabled: view.viewModel !== null && view.viewModel.neutralCommand.canExecute
                onClicked: view.viewModel.neutralCommand.execute(undefined)
            }
            Button {
                objectName: "DescendButton"
                focusPolicy: Theme.deviceControlFocusPolicy
                Layout.minimumWidth: 80
                text: qsTrId("LangRes_Btn_Descend")
                enabled: view.viewModel !== null && view.viewModel.descendCommand.canExecute
                onClicked: view.viewModel.descendCommand.execute(undefined)
            }
        }
    }

    // Copies the six strokes into the bars once per frame while the controller is connected;
    // stopped otherwise, so an idle panel does not keep the window repainting.
    FrameAnimation {
        running: view.viewModel !== null && view.viewModel.motionBase.isConnected
        onTriggered: {
            const client = view.viewModel.motionBase
            for (let i = 0; i < view.strokeBars.length; ++i) {
                const actuator = client.actuator(i)
                // No stroke before the first status packet: the bar keeps its value.
                if (actuator && isFinite(actuator.stroke)) {
                    view.strokeBars[i].value = actuator.stroke
                }
            }
        }
    }
}
