import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The devices side bar: the motion-platform, turntable and I/O-box panels, each in a section
// under a centred title that opens and closes it. Which sections are open is kept in the
// settings; a closed section only hides its panel, which stays alive.
Item {
    id: view

    required property HardwareViewModel viewModel

    implicitWidth: stack.implicitWidth
    implicitHeight: stack.implicitHeight

    Rectangle {
        anchors.fill: parent
        color: Theme.dialogBackground
    }

    ScrollView {
        id: scroller

        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            id: stack

            width: scroller.availableWidth
            spacing: Theme.formRowSpacing

            Expander {
                id: motionPlatform

                objectName: "MotionPlatformExpander"
                Layout.fillWidth: true
                header: Component { Divider { objectName: "SectionTitle"; text: qsTrId("LangRes_Label_MotionPlatform") } }
                expanded: view.viewModel.isMotionControllerVisible
                onToggled: value => view.viewModel.isMotionControllerVisible = value

                ConnectView {
                    objectName: "ConnectView"
                    width: parent.width
                    dataContext: view.viewModel.connectViewModel
                }
            }

            Expander {
                id: turntable

                objectName: "TurntableExpander"
                Layout.fillWidth: true
                header: Component { Divider { objectName: "SectionTitle"; text: qsTrId("LangRes_Label_Turntable") } }
                expanded: view.viewModel.isTurntableVisible
                onToggled: value => view.viewModel.isTurntableVisible = value

                TurntableView {
                    objectName: "TurntableView"
                    width: parent.width
                }
            }

            Expander {
                id: externalIO

                objectName: "ExternalIOExpander"
                Layout.fillWidth: true
                header: Component { Divider { objectName: "SectionTitle"; text: qsTrId("LangRes_Label_ExternalIO") } }
                expanded: view.viewModel.isExternalIOVisible
                onToggled: value => view.viewModel.isExternalIOVisible = value

                ExternalIOView {
                    objectName: "ExternalIOView"
                    width: parent.width
                }
            }
        }
    }
}
