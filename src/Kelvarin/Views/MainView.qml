pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel
import MessageBox.Views

// The main window's content: the video above the track views in a vertical split (2 : 3),
// the devices side bar at the right, collapsed at start and opening leftwards, and the
// dialogs over all of it. The application-wide keys act while the focus lies inside the
// regions and nothing nearer takes them; all of it is disabled while a dialog shows, and the
// track area takes the focus back when the last dialog closes.
Item {
    id: thisMainView

    required property MainViewModel viewModel

    objectName: "ThisMainView"

    MainViewHandlers {
        id: handlers
        viewModel: thisMainView.viewModel
        window: thisMainView.Window.window
        onRightKeyReleased: thisMainView.viewModel.keyRightUp()
        onRightHoldCleared: thisMainView.viewModel.resetRightKeyHold()
    }

    MainViewKeyBindings {
        id: keyBindings
        viewModel: thisMainView.viewModel
    }

    Component.onCompleted: handlers.loaded()

    FocusScope {
        id: grid

        objectName: "MainViewGrid"
        anchors.fill: parent
        focus: true
        enabled: !MessageBoxViewer.isVisible
        Keys.onPressed: event => event.accepted = keyBindings.handle(event.key, event.modifiers)

        RowLayout {
            anchors.fill: parent
            spacing: 0

            SplitView {
                id: split

                objectName: "MainSplitView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: Qt.Vertical

                handle: Item {
                    implicitHeight: 2 * Theme.splitterMargin + 2

                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.regionMargin
                        anchors.rightMargin: Theme.regionMargin
                        anchors.topMargin: Theme.splitterMargin
                        anchors.bottomMargin: Theme.splitterMargin
                        color: Theme.dividerColor
                    }
                }

                Item {
                    objectName: "VideoRegion"
                    SplitView.preferredHeight: (split.height - 2 * Theme.splitterMargin - 2) * 2 / 5
                    SplitView.minimumHeight: 0

                    RegionHost {
                        regionName: "VideoViewRegion"
                        anchors.fill: parent
                        anchors.margins: Theme.regionMargin
                    }
                }

                Item {
                    objectName: "DataTracksRegion"
                    SplitView.fillHeight: true

                    RegionHost {
                        id: dataTracksHost

                        regionName: "DataTracksViewRegion"
                        anchors.fill: parent
                        anchors.leftMargin: Theme.regionMargin
                        anchors.rightMargin: Theme.regionMargin
                    }

                    // While a project file is read, over whatever the track area still shows.
                    Item {
                        id: openingOverlay

                        objectName: "OpeningProjectOverlay"
                        anchors.fill: dataTracksHost
                        visible: thisMainView.viewModel.isOpeningProject

                        Rectangle {
                            anchors.fill: parent
                            color: Theme.windowBackground
                            opacity: 0.8
                        }
                        // Keeps clicks from the rows being replaced.
                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.AllButtons
                        }
                        BusyIndicator {
                            objectName: "OpeningProjectBusy"
                            anchors.centerIn: parent
                            running: openingOverlay.visible
                        }
                    }
                }
            }

            Item {
                id: devicesSidebar

                property bool expanded: false

                objectName: "DevicesSidebar"
                Layout.fillHeight: true
                Layout.preferredWidth: devicesHeader.width + (devicesSidebar.expanded ? Theme.devicesSidebarWidth : 0)

                RegionHost {
                    objectName: "DevicesSidebarContent"
                    regionName: "HardwareViewRegion"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: Theme.devicesSidebarWidth
                    visible: devicesSidebar.expanded
                }

                ToolButton {
                    id: devicesHeader

                    objectName: "DevicesSidebarHeader"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: Theme.expanderHeaderHeight
                    focusPolicy: Qt.NoFocus
                    onClicked: devicesSidebar.expanded = !devicesSidebar.expanded

                    contentItem: Item {
                        Label {
                            anchors.centerIn: parent
                            rotation: -90
                            text: (devicesSidebar.expanded ? "▸ " : "◂ ") + qsTrId("LangRes_Label_Devices")
                            color: Theme.foreground
                        }
                    }
                }
            }
        }
    }

    // A mark deleted from either track view leaves the project through the view model.
    Connections {
        target: dataTracksHost.view as DataTracksView
        function onMarkDeleteRequested(mark: Mark) {
            handlers.deleteMark(mark)
        }
    }
    Connections {
        target: dataTracksHost.view as CurveEditorView
        function onMarkDeleteRequested(mark: Mark) {
            handlers.deleteMark(mark)
        }
    }

    // After the last dialog closes, the track area takes the focus unless something holds it.
    Connections {
        target: MessageBoxViewer
        function onIsVisibleChanged() {
            if (!MessageBoxViewer.isVisible)
                refocus.restart()
        }
    }
    Timer {
        id: refocus

        interval: 0
        onTriggered: {
            const window = thisMainView.Window.window
            if (!window || (window.activeFocusItem && window.activeFocusItem !== window.contentItem))
                return
            const view = dataTracksHost.view
            if (view && view.enabled)
                view.forceActiveFocus()
        }
    }

    Item {
        objectName: "ContentControl"
        anchors.fill: parent

        MessageBoxViewerOverlay {
            anchors.fill: parent
            viewer: MessageBoxViewer
            boxTemplate: Component {
                MessageBoxControl {}
            }
        }
    }
}
